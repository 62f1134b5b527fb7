// The save container and the game's two save records, read as a start reads them.
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/storage/Archive.h"
#include "engine/storage/SaveFile.h"
#include "fuzz/Targets.h"
#include "game/lifecycle/SaveFiles.h"
#include "game/lifecycle/SaveSections.h"

namespace gunworks::fuzz {

namespace fs = std::filesystem;

namespace {

const engine::SaveKey& GameKey() {
    static const engine::SaveKey key = *GameFileKey();
    return key;
}
const engine::SaveKey& RecordKey() {
    static const engine::SaveKey key = *RecordFileKey();
    return key;
}

std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// PKCS#7, as the container pads before it encrypts.
std::string Padded(std::string_view plain) {
    const size_t pad = 8 - plain.size() % 8;
    return std::string(plain) + std::string(pad, static_cast<char>(pad));
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder for one kind of file, emptied of what the last input left.
fs::path Folder(const char* name) {
    const fs::path dir = Scratch() / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

// Output that goes nowhere: the dump is written, not kept.
std::ostream& Nowhere() {
    static std::ostream none(nullptr);
    return none;
}

}  // namespace

// The first byte says how the rest is used: as the file on disk (most damaged files stop at the
// padding), as the plain text inside it (encrypted here, so the magic, version, length and
// checksum checks are reached), or as the payload of a container built here (so what a container
// writes must read back). Its next bit puts a good backup beside the file, which a start must then
// fall back to whenever the file itself is refused.
int FuzzSaveContainer(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest = Bytes(data + 1, size - 1);
    std::string file;
    switch (data[0] % 3) {
        case 0:
            file = rest;
            break;
        case 1:
            file = engine::DesCbcEncrypt(GameKey(), Padded(rest));
            break;
        default: {
            uint32_t version = 1;
            std::string_view payload = rest;
            if (rest.size() >= 4) {
                version = uint32_t(uint8_t(rest[0])) | uint32_t(uint8_t(rest[1])) << 8 |
                          uint32_t(uint8_t(rest[2])) << 16 | uint32_t(uint8_t(rest[3])) << 24;
                payload.remove_prefix(4);
            }
            file = engine::EncodeSave(GameKey(), version, payload);
            std::string why;
            uint32_t found = 0;
            auto back = engine::DecodeSave(GameKey(), UINT32_MAX, file, &why, &found);
            if (version >= 1 && (!back || *back != payload || found != version))
                Broken("a container did not read back what it holds");
            if (version == 0 && back) Broken("a container of version 0 was read");
            break;
        }
    }
    for (const engine::SaveKey* key : {&GameKey(), &RecordKey()}) {
        std::string why;
        if (!engine::DecodeSave(*key, kGameFileVersion, file, &why) && why.empty())
            Broken("a refused file gave no reason");
    }

    const fs::path dir = Folder("container");
    const auto container = GameFile(dir);
    WriteFile(container->File(), file);
    const bool backup = (data[0] & 0x80) != 0;
    if (backup)
        WriteFile(container->BackupFile(),
                  engine::EncodeSave(GameKey(), kGameFileVersion, engine::BinaryWriter::Write(PlayerData{})));
    PlayerData loaded;
    const auto source = container->Load(loaded);
    if (backup && source == engine::SaveContainer::Source::Nothing) Broken("a good backup was not used");

    const engine::SaveKey keys[] = {GameKey(), RecordKey()};
    std::string why;
    engine::DumpSave(container->File(), keys, kGameFileVersion, Nowhere(), &why);
    return 0;
}

namespace {

// A payload read as `Record`: straight, as the container hands it over, and through the game's own
// file, as a start loads it. A payload the reader takes is well formed as a whole (the dump agrees),
// and the record it gives writes out and reads back the same; one it refuses says why, and the file
// of it loads nothing.
template <class Record, class File>
int FuzzRecord(const uint8_t* data, size_t size, File file, const char* folder) {
    const std::string_view payload = Bytes(data, size);
    Record direct;
    std::string why;
    const bool taken = engine::BinaryReader::Read(payload, direct, &why);
    if (taken) {
        try {
            engine::WritePayloadJson(payload, Nowhere());
        } catch (const engine::ArchiveError&) {
            Broken("the reader took a payload the dump refuses");
        }
        const std::string again = engine::BinaryWriter::Write(direct);
        Record back;
        if (!engine::BinaryReader::Read(again, back)) Broken("a record that was read does not read back");
        if (engine::BinaryWriter::Write(back) != again) Broken("a record read back differently");
    } else if (why.empty()) {
        Broken("a refused payload gave no reason");
    }

    const auto container = file(Folder(folder), nullptr);
    if (!container->Write(payload)) Broken("the scratch folder cannot be written");
    Record loaded;
    const auto source = container->Load(loaded);
    if ((source == engine::SaveContainer::Source::Main) != taken) Broken("the file and the reader disagree");
    return 0;
}

}  // namespace

int FuzzSaveGame(const uint8_t* data, size_t size) {
    return FuzzRecord<PlayerData>(data, size, GameFile, "game");
}

int FuzzSaveRecords(const uint8_t* data, size_t size) {
    return FuzzRecord<RecordData>(data, size, RecordFile, "records");
}

}  // namespace gunworks::fuzz
