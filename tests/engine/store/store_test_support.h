#pragma once
// Helpers for the store's tests: a temporary folder, a capture of the log, and raw access to a
// save file, so a test can plant what a damaged or foreign file holds and see what is on disk.

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/store/stored_value.h"

#include "support/log_capture.h"

namespace engine {

inline void PrintTo(const Blob& blob, std::ostream* os) {
    *os << "BLOB of " << blob.bytes.size() << " byte(s)";
}

namespace test {

// The kv table exactly as the save format gives it.
inline constexpr const char* kKvTable = "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

// A new folder under the system's temporary folder, removed with its contents at scope end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "beamfall-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // The names of everything directly inside, sorted.
    [[nodiscard]] std::vector<std::string> Names() const { return NamesIn(path_); }
    // The names of everything directly inside `folder`, sorted.
    static std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

using LogCapture = test_support::LogCapture;

// A plain SQLite connection to a save file, beside (or instead of) the store.
class RawDb {
public:
    // `checkpointOnClose` false leaves the -wal and -shm files behind, as a crash would.
    explicit RawDb(const std::filesystem::path& file, bool checkpointOnClose = true) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
        }
        if (!checkpointOnClose) {
            EXPECT_EQ(sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
        }
    }
    ~RawDb() { EXPECT_EQ(sqlite3_close(db_), SQLITE_OK); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "?");
        }
        sqlite3_free(message);
    }
    // Every row of `sql`, each column as text ("NULL" for NULL).
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                row.emplace_back(text != nullptr ? std::string(text, sqlite3_column_bytes(statement, c)) : "NULL");
            }
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return rows;
    }
    // Inserts one row with a value of any storage class.
    void Put(std::string_view key, const StoredValue& value) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO kv(key, value) VALUES(?1, ?2)", -1, &statement, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    sqlite3_bind_int64(statement, 2, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    sqlite3_bind_double(statement, 2, v);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    sqlite3_bind_text(statement, 2, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                } else if constexpr (std::is_same_v<T, Blob>) {
                    sqlite3_bind_blob(statement, 2, v.bytes.data(), static_cast<int>(v.bytes.size()),
                                      SQLITE_TRANSIENT);
                } else {
                    sqlite3_bind_null(statement, 2);
                }
            },
            value);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
    }
    // The kv table as the store would see it (rows with text keys).
    StoredValues ReadKv() {
        StoredValues values;
        for (auto& [key, value] : ReadPairs("SELECT key, value FROM kv WHERE typeof(key) = 'text'")) {
            values[key] = std::move(value);
        }
        return values;
    }
    // The table of refused values as (key, value) pairs in the order they were kept; empty when
    // the file has no such table.
    std::vector<std::pair<std::string, StoredValue>> ReadRefused() {
        if (Query("SELECT name FROM sqlite_schema WHERE name = 'refused'").empty()) {
            return {};
        }
        return ReadPairs("SELECT key, value FROM refused ORDER BY rowid");
    }

private:
    // Each row of `sql` as its text first column and its second column of any storage class.
    std::vector<std::pair<std::string, StoredValue>> ReadPairs(const std::string& sql) {
        std::vector<std::pair<std::string, StoredValue>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            std::string keyText(key, sqlite3_column_bytes(statement, 0));
            StoredValue value;
            switch (sqlite3_column_type(statement, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<std::int64_t>(sqlite3_column_int64(statement, 1));
                break;
            case SQLITE_FLOAT:
                value = sqlite3_column_double(statement, 1);
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
                value = std::string(text, sqlite3_column_bytes(statement, 1));
                break;
            }
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 1));
                value = Blob{{bytes, bytes + sqlite3_column_bytes(statement, 1)}};
                break;
            }
            default:
                value = std::monostate{};
            }
            rows.emplace_back(std::move(keyText), std::move(value));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    sqlite3* db_ = nullptr;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Makes files and folders immutable while alive: no one, root included, can then write a file
// or add one to a folder. This is how a test builds a read-only place when it runs as root.
class Immutable {
public:
    // Marks each of `paths`; Applied() tells whether the file system and capabilities allowed it.
    explicit Immutable(const std::vector<std::filesystem::path>& paths) {
        for (const auto& path : paths) {
            if (!Set(path, true)) {
                applied_ = false;
                return;
            }
            marked_.push_back(path);
        }
    }
    ~Immutable() {
        for (const auto& path : marked_) {
            EXPECT_TRUE(Set(path, false)) << "cannot clear the immutable mark of " << path;
        }
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    [[nodiscard]] bool Applied() const { return applied_; }

private:
    static bool Set(const std::filesystem::path& path, bool on) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return ok;
    }

    std::vector<std::filesystem::path> marked_;
    bool applied_ = true;
};

// Removes a save file, its companions and its last-good copy.
inline void RemoveSave(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".last-good"}) {
        std::filesystem::remove(file.string() + suffix);
    }
}

}  // namespace test
}  // namespace engine
