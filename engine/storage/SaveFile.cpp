/*
 * Turns a payload into an encrypted, checksummed file image and back, and keeps such a file on
 * disk beside a backup. A write goes through EncodeSave to AtomicWrite; a read goes through
 * ReadWholeFile and DecodeSave to the caller's accept check, on the main file first and then on
 * the backup. Both directions share one DES-CBC routine and one header layout, so a change to
 * either side must be matched on the other. A process-wide map behind a mutex remembers the last
 * bytes written per path, which lets the next write vouch for the file it replaces without
 * decrypting it.
 */
#include "engine/storage/SaveFile.h"

#include <fmt/core.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/sha2.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <ostream>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Three 4-byte fields at offsets 0, 4 and 8. DecodeSave reads them by those numbers, so a new
// field means changing both places.
constexpr size_t kHeaderSize = 12;  // magic, version, payload length
constexpr size_t kDigestSize = SHA256_DIGEST_SIZE;

bool DecodeBase64(std::string_view text, std::array<uint8_t, 8>& out) {
    uint8_t buffer[BASE64_DECODE_LENGTH(64)];
    // The buffer is sized for 64 characters, so this limit must come before decoding and move
    // together with that number. Eight bytes need only 12 characters, the last one '='.
    if (text.size() > 64) return false;
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    size_t length = 0;
    if (!base64_decode_update(&ctx, &length, buffer, text.size(), text.data()) ||
        !base64_decode_final(&ctx) || length != out.size())
        return false;
    std::copy(buffer, buffer + length, out.begin());
    return true;
}

std::array<uint8_t, kDigestSize> Sha256(std::string_view data) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    std::array<uint8_t, kDigestSize> digest;
    sha256_digest(&ctx, digest.size(), digest.data());
    return digest;
}

// Shifting puts the low byte first on any host: 300 (0x12C) is stored as 2C 01 00 00.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Nettle's CBC takes a cipher through a type-erased pointer; these have exactly that type.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

uint32_t GetU32(std::string_view s, size_t at) {
    uint32_t v = 0;
    // Without the step through uint8_t, a byte of 0x80 or more would sign-extend where char is
    // signed and set all the higher bits. The caller must make sure that at + 4 bytes exist.
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return v;
}

std::string RunDesCbc(const SaveKey& key, std::string_view data, bool encrypt) {
    des_ctx ctx;
    des_set_key(&ctx, key.key.data());  // weak keys never get this far: SaveKey::FromBase64 refuses them
    // Nettle updates the IV buffer as it chains blocks, so it gets a copy; every call then starts
    // from the key's own IV.
    std::array<uint8_t, 8> iv = key.iv;
    // Rounds down to whole blocks, so 20 bytes of input would give 16. EncodeSave pads first and
    // DecodeSave refuses odd lengths, so neither loses bytes here.
    std::string out(data.size() - data.size() % DES_BLOCK_SIZE, '\0');
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    auto* src = reinterpret_cast<const uint8_t*>(data.data());
    if (encrypt)
        cbc_encrypt(&ctx, DesEncrypt, DES_BLOCK_SIZE, iv.data(), out.size(), dst, src);
    else
        cbc_decrypt(&ctx, DesDecrypt, DES_BLOCK_SIZE, iv.data(), out.size(), dst, src);
    return out;
}

// The bytes this process last wrote to each save file, with the key and version they were written
// under: a file that still holds exactly those bytes reads back whole without being decrypted again,
// which for a large game file is half the cost of saving it.
struct WrittenFile {
    SaveKey key;
    uint32_t version = 0;
    std::string bytes;
};

std::mutex& WrittenMutex() {
    static std::mutex m;
    return m;
}

// Callers must hold WrittenMutex for as long as they use the map or an entry in it. Paths are
// normalised as text only, so two spellings such as a relative and an absolute one get separate
// entries; a miss just costs a full decode.
std::map<std::string, WrittenFile>& WrittenFiles() {
    static std::map<std::string, WrittenFile> files;
    return files;
}

bool WrittenHere(const fs::path& file, const SaveKey& key, uint32_t maxVersion, std::string_view bytes) {
    std::lock_guard lock(WrittenMutex());
    auto it = WrittenFiles().find(file.lexically_normal().string());
    if (it == WrittenFiles().end()) return false;
    const WrittenFile& w = it->second;
    // The version test mirrors the one in DecodeSave, so a true result means that decoding would
    // succeed too: bytes written as version 3 do not count for a reader that stops at 2.
    return w.key.key == key.key && w.key.iv == key.iv && w.version >= 1 && w.version <= maxVersion &&
           w.bytes == bytes;
}

void RememberWritten(const fs::path& file, const SaveKey& key, uint32_t version, std::string bytes) {
    std::lock_guard lock(WrittenMutex());
    WrittenFiles()[file.lexically_normal().string()] = WrittenFile{key, version, std::move(bytes)};
}

void ForgetWritten(const fs::path& file) {
    std::lock_guard lock(WrittenMutex());
    WrittenFiles().erase(file.lexically_normal().string());
}

}  // namespace

std::optional<SaveKey> SaveKey::FromBase64(std::string_view keyText, std::string_view ivText,
                                           std::string* error) {
    SaveKey k;
    if (!DecodeBase64(keyText, k.key)) {
        if (error) *error = "the key is not Base64 text of 8 bytes";
        return std::nullopt;
    }
    if (!DecodeBase64(ivText, k.iv)) {
        if (error) *error = "the IV is not Base64 text of 8 bytes";
        return std::nullopt;
    }
    // This context serves only to test the key; RunDesCbc sets up its own on each call.
    des_ctx ctx;
    if (!des_set_key(&ctx, k.key.data())) {  // Nettle ignores the parity bits and refuses weak keys
        if (error) *error = "the key is a weak DES key";
        return std::nullopt;
    }
    return k;
}

std::string DesCbcEncrypt(const SaveKey& key, std::string_view data) {
    return RunDesCbc(key, data, true);
}
std::string DesCbcDecrypt(const SaveKey& key, std::string_view data) {
    return RunDesCbc(key, data, false);
}

std::string EncodeSave(const SaveKey& key, uint32_t version, std::string_view payload) {
    std::string plain;
    plain.reserve(kHeaderSize + payload.size() + kDigestSize + DES_BLOCK_SIZE);
    plain.append(kSaveMagic);
    PutU32(plain, version);
    PutU32(plain, static_cast<uint32_t>(payload.size()));
    plain.append(payload);
    auto digest = Sha256(payload);
    plain.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    // A 100-byte payload gives 12 + 100 + 32 = 144 bytes, already whole blocks, and still gets 8
    // more. The last byte is thus always a pad count, which DecodeSave relies on.
    size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;  // PKCS#7: always 1 to 8 bytes
    plain.append(pad, static_cast<char>(pad));

    return DesCbcEncrypt(key, plain);
}

std::optional<std::string> DecodeSave(const SaveKey& key, uint32_t maxVersion, std::string_view file,
                                      std::string* reason, uint32_t* version) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    // An empty file would pass the block test below, and plain.back() needs at least one byte.
    if (file.empty()) return fail("empty file");
    if (file.size() % DES_BLOCK_SIZE != 0) return fail("length is not a whole number of blocks (truncated?)");

    std::string plain = DesCbcDecrypt(key, file);

    size_t pad = static_cast<uint8_t>(plain.back());
    // The range is checked before the loop: with at least one block present, a pad of 8 or less
    // cannot make the start index wrap below zero.
    if (pad < 1 || pad > DES_BLOCK_SIZE) return fail("bad padding (wrong key or damaged file)");
    for (size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (static_cast<uint8_t>(plain[i]) != pad) return fail("bad padding (wrong key or damaged file)");
    plain.resize(plain.size() - pad);

    // Must precede the header reads and the length test, whose subtraction would wrap for anything
    // under 44 bytes.
    if (plain.size() < kHeaderSize + kDigestSize) return fail("too short for a save");
    if (std::string_view(plain).substr(0, 4) != kSaveMagic)
        return fail("not a save of this game (wrong key?)");
    uint32_t found = GetU32(plain, 4);
    // Set before the range check, so the caller learns the number even when the version is
    // refused. Earlier failures leave it untouched.
    if (version) *version = found;
    if (found < 1 || found > maxVersion)
        return fail(fmt::format("unknown format version {} (this build reads 1 to {})", found, maxVersion));
    uint32_t length = GetU32(plain, 8);
    // Only an exact match passes, which makes the slices below fit: 144 bytes without padding must
    // declare 100.
    if (length != plain.size() - kHeaderSize - kDigestSize)
        return fail("payload length does not match the file");
    std::string_view payload = std::string_view(plain).substr(kHeaderSize, length);
    auto digest = Sha256(payload);
    if (std::string_view(plain).substr(kHeaderSize + length) !=
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()))
        return fail("bad checksum");
    // The payload in place of the plain text, so a large file is not held twice.
    plain.resize(kHeaderSize + length);
    // Slides the payload down over the header, so the `payload` view above must not be used after
    // this.
    plain.erase(0, kHeaderSize);
    return plain;
}

fs::path SaveContainer::BackupFile() const {
    return BackupPathOf(file_);
}

bool SaveContainer::Write(std::string_view payload, std::string* error) const {
    // The file being replaced becomes the backup only while it still reads back whole: a file
    // damaged since it was written never takes the place of a good backup.
    std::error_code ec;
    // Stays true when no regular file is there to judge.
    bool keepBackup = true;
    if (fs::is_regular_file(file_, ec)) {
        auto bytes = ReadWholeFile(file_);
        // The cheap byte comparison runs first and decryption only if it fails. A file that cannot
        // be read counts as not reading back.
        keepBackup =
            bytes && (WrittenHere(file_, key_, version_, *bytes) || DecodeSave(key_, version_, *bytes));
    }
    std::string encoded = EncodeSave(key_, version_, payload);
    if (!AtomicWrite(file_, encoded, error, keepBackup)) {
        // After a failed write the remembered bytes are dropped, so the next write judges the file
        // by decoding it.
        ForgetWritten(file_);
        return false;
    }
    RememberWritten(file_, key_, version_, std::move(encoded));
    return true;
}

SaveContainer::LoadResult SaveContainer::Read(const Accept& accept) const {
    // Why `path` gives no payload, or empty with `payload` set.
    auto attempt = [&](const fs::path& path, std::string& payload) -> std::string {
        std::string why;
        auto bytes = ReadWholeFile(path, &why);
        if (!bytes) return why;
        auto decoded = DecodeSave(key_, version_, *bytes, &why);
        if (!decoded) return why;
        // An empty string is this lambda's sign of success, so a refusal without a reason needs a
        // text of its own. One Read may call `accept` twice, for the main file and then for the
        // backup.
        if (accept && !accept(*decoded, &why)) return why.empty() ? "record refused" : why;
        payload = std::move(*decoded);
        return {};
    };

    LoadResult result;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return result;  // nothing saved yet, or deleted for a new game
    std::string mainFault = attempt(file_, result.payload);
    if (mainFault.empty()) {
        result.source = Source::Main;
        return result;
    }
    fs::path backup = BackupFile();
    std::string backupFault = fs::exists(backup, ec) ? attempt(backup, result.payload) : "no backup";
    if (backupFault.empty()) {
        result.source = Source::Backup;
        result.message =
            fmt::format("{}: {}; loaded the backup {}", file_.string(), mainFault, backup.string());
    } else {
        result.payload.clear();
        result.message =
            fmt::format("{}: {}; backup: {}; nothing loaded", file_.string(), mainFault, backupFault);
    }
    fmt::print(stderr, "save: {}\n", result.message);
    return result;
}

bool SaveContainer::Delete(std::string* error) const {
    std::error_code ec;
    // Forgotten before anything is removed, so no entry outlives the file even if a removal fails.
    ForgetWritten(file_);
    for (const fs::path& path : {BackupFile(), file_}) {
        fs::remove(path, ec);
        // Stopping at a backup that cannot be removed leaves the main file in place.
        if (ec) {
            if (error) *error = "cannot delete " + path.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool DumpSave(const fs::path& file, std::span<const SaveKey> keys, uint32_t maxVersion, std::ostream& out,
              std::string* error) {
    std::string why;
    auto bytes = ReadWholeFile(file, &why);
    if (!bytes) {
        if (error) *error = why;
        return false;
    }
    std::string reasons;
    for (const SaveKey& key : keys) {
        uint32_t version = 0;
        auto payload = DecodeSave(key, maxVersion, *bytes, &why, &version);
        if (!payload) {
            // Each key's reason once: a file too short for any key says so a single time.
            if (reasons.find(why) == std::string::npos) reasons += (reasons.empty() ? "" : "; ") + why;
            continue;
        }
        // Allowed only because every path below returns; another turn of the loop would read the
        // emptied optional.
        bytes.reset();  // the file's bytes are not needed past here
        try {
            // Walks the whole record before the first byte goes to `out`, so a malformed one
            // leaves no half-written JSON. It also ends the search, since this key did open the
            // file.
            CheckPayload(*payload);
        } catch (const ArchiveError& e) {
            if (error) *error = file.string() + ": " + e.what();
            return false;
        }
        out << "{\n  \"version\": " << version << ",\n  \"record\": ";
        WritePayloadJson(*payload, out, 2, 1);
        out << "\n}\n";
        return true;
    }
    if (error) *error = file.string() + ": " + (reasons.empty() ? "no key to try" : reasons);
    return false;
}

}  // namespace engine
