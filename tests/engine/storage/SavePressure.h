#pragma once
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

// The three ways a phone refuses a save, each switched on and off again inside the test's own
// process, so a test can show what happens while saving fails and after it works again:
// - a limit on the size of a file the process writes (the write fails with EFBIG);
// - a real full file system: a small tmpfs mounted on the folder and filled up (needs the right to
//   mount, which a test run as a plain user does not have: then `Ready()` is false and says why);
// - a folder the process may not write. Root may write anywhere, so as root the process also takes
//   an ordinary user's identity while the pressure is on (its real identity stays, to come back).
class SavePressure {
  public:
    enum class Kind { SizeLimit, FullFileSystem, ReadOnlyFolder };

    // The folder must exist and hold nothing the test needs yet when it is a full file system: the
    // tmpfs is mounted over it.
    SavePressure(Kind kind, std::filesystem::path dir) : kind_(kind), dir_(std::move(dir)) {
        if (kind_ == Kind::FullFileSystem) {
            if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=1m") != 0)
                whyNot_ = "no right to mount a tmpfs here";
            else
                mounted_ = true;
        }
    }
    ~SavePressure() {
        Lift();
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    SavePressure(const SavePressure&) = delete;
    SavePressure& operator=(const SavePressure&) = delete;

    bool Ready() const { return whyNot_.empty(); }
    const std::string& WhyNot() const { return whyNot_; }
    // What the failed write's reason says.
    const char* Reason() const {
        switch (kind_) {
            case Kind::SizeLimit:
                return "File too large";
            case Kind::FullFileSystem:
                return "No space left on device";
            case Kind::ReadOnlyFolder:
                return "Permission denied";
        }
        return "";
    }

    void Apply() {
        if (on_) return;
        on_ = true;
        switch (kind_) {
            case Kind::SizeLimit: {
                // The disk "fills" 1 KB into a new file; the write then fails instead of the process
                // being killed.
                ::signal(SIGXFSZ, SIG_IGN);
                ::getrlimit(RLIMIT_FSIZE, &before_);
                const rlimit limit{1024, before_.rlim_max};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                break;
            }
            case Kind::FullFileSystem: {
                const std::string block(4096, 'x');
                FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
                if (!f) break;
                while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
                }
                std::fclose(f);
                break;
            }
            case Kind::ReadOnlyFolder:
                std::filesystem::permissions(dir_,
                                             std::filesystem::perms::owner_write |
                                                 std::filesystem::perms::group_write |
                                                 std::filesystem::perms::others_write,
                                             std::filesystem::perm_options::remove);
                if (::geteuid() == 0) {
                    ::setegid(65534);
                    ::seteuid(65534);
                }
                break;
        }
    }

    void Lift() {
        if (!on_) return;
        on_ = false;
        switch (kind_) {
            case Kind::SizeLimit:
                ::setrlimit(RLIMIT_FSIZE, &before_);
                break;
            case Kind::FullFileSystem:
                std::filesystem::remove(dir_ / "filler");
                break;
            case Kind::ReadOnlyFolder:
                if (::getuid() == 0) {
                    ::seteuid(0);
                    ::setegid(0);
                }
                std::filesystem::permissions(dir_, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add);
                break;
        }
    }

  private:
    Kind kind_;
    std::filesystem::path dir_;
    std::string whyNot_;
    bool mounted_ = false;
    bool on_ = false;
    rlimit before_{};
};

// For a parameterised test's case names.
inline const char* PressureName(SavePressure::Kind kind) {
    switch (kind) {
        case SavePressure::Kind::SizeLimit:
            return "SizeLimit";
        case SavePressure::Kind::FullFileSystem:
            return "FullFileSystem";
        case SavePressure::Kind::ReadOnlyFolder:
            return "ReadOnlyFolder";
    }
    return "";
}

inline const SavePressure::Kind kSavePressures[] = {
    SavePressure::Kind::SizeLimit, SavePressure::Kind::FullFileSystem, SavePressure::Kind::ReadOnlyFolder};
