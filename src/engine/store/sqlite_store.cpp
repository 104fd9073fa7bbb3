#include "engine/store/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include "engine/services/datetime.h"
#include "engine/store/stop_point.h"

namespace engine {
namespace {

// A second game instance may hold the save for a moment; longer than this and the flush fails
// and its changes wait for the next one, rather than freezing the game.
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
// Values the game could not use, kept instead of destroyed; made with the first of them.
constexpr const char* kCreateRefused =
    "CREATE TABLE IF NOT EXISTS refused(key TEXT NOT NULL, value, reason TEXT NOT NULL, at TEXT NOT NULL)";
// A value the game leaves in place (a key it no longer writes) is refused again in every run;
// the table keeps it once.
constexpr const char* kInsertRefused =
    "INSERT INTO refused(key, value, reason, at) SELECT ?1, ?2, ?3, ?4 "
    "WHERE NOT EXISTS (SELECT 1 FROM refused WHERE key = ?1 AND value IS ?2)";

// A damaged save keeps its companions: SQLite would replay a stale -wal or -journal into the
// fresh file that takes its place, and they may hold the player's last changes.
constexpr std::array<std::string_view, 3> kCompanions = {"-wal", "-shm", "-journal"};

struct SqlError {
    int code = SQLITE_OK;
    std::string reason;
    int systemError = 0;  // the system's errno behind a file that would not open or write, else 0
};
using MaybeError = std::optional<SqlError>;

SqlError ErrorOf(sqlite3* db, int code) {
    // The handle's message names the cause ("database is locked"); the code's text is all there
    // is when opening failed before a handle existed.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // For a file that will not open or read, the system's reason is the useful part; other
    // failures may leave an older, unrelated one behind.
    const int primary = code & 0xff;
    const bool systemFailure = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
    const int systemError = db != nullptr && systemFailure ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        return {code, fmt::format("{} (SQLite code {}: {})", message, code,
                                  std::generic_category().message(systemError)),
                systemError};
    }
    return {code, fmt::format("{} (SQLite code {})", message, code)};
}

// A failure that may pass while the game runs: the disk is full or failing. A place that takes no
// writes, or a file that is not a save, stays as it is for the whole run.
bool SystemErrorPasses(int error) { return error == ENOSPC || error == EDQUOT || error == EIO; }

bool Passes(const SqlError& error) {
    if (error.systemError == EACCES || error.systemError == EPERM || error.systemError == EROFS) return false;
    const int primary = error.code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || SystemErrorPasses(error.systemError);
}

MaybeError ErrorIf(sqlite3* db, int code) {
    if (code == SQLITE_OK) {
        return std::nullopt;
    }
    return ErrorOf(db, code);
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

MaybeError Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) {
        return std::nullopt;
    }
    SqlError error{rc, fmt::format("{}: {} (SQLite code {})", sql,
                                   message != nullptr ? message : sqlite3_errstr(rc), rc)};
    sqlite3_free(message);
    return error;
}

MaybeError Prepare(sqlite3* db, const char* sql, unsigned flags, SqliteStore::Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    out.reset(raw);
    if (rc != SQLITE_OK) {
        return SqlError{rc, fmt::format("{}: {}", sql, ErrorOf(db, rc).reason)};
    }
    return std::nullopt;
}

// Leaves `statement` ready for its next use, whatever happened to this one.
MaybeError Rewind(sqlite3* db, sqlite3_stmt* statement) {
    // reset returns the last step's error again; callers report that one first.
    MaybeError error = ErrorIf(db, sqlite3_reset(statement));
    if (MaybeError cleared = ErrorIf(db, sqlite3_clear_bindings(statement)); !error) {
        error = std::move(cleared);
    }
    return error;
}

template <typename OnRow>
MaybeError Run(sqlite3* db, sqlite3_stmt* statement, OnRow&& onRow) {
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        onRow(statement);
    }
    MaybeError error;
    if (rc != SQLITE_DONE) {
        error = ErrorOf(db, rc);
    }
    if (MaybeError rewound = Rewind(db, statement); !error) {
        error = std::move(rewound);
    }
    return error;
}

MaybeError Run(sqlite3* db, sqlite3_stmt* statement) {
    return Run(db, statement, [](sqlite3_stmt*) {});
}

template <typename OnRow>
MaybeError Query(sqlite3* db, const char* sql, OnRow&& onRow) {
    SqliteStore::Statement statement;
    if (MaybeError error = Prepare(db, sql, 0, statement)) {
        return error;
    }
    return Run(db, statement.get(), std::forward<OnRow>(onRow));
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    // column_text before column_bytes: the length is then that of the UTF-8 text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    const int size = sqlite3_column_bytes(row, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

StoredValue ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(row, column);
    case SQLITE_TEXT:
        return ColumnText(row, column);
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, column));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
        return bytes != nullptr ? Blob{{bytes, bytes + size}} : Blob{};
    }
    default:
        return std::monostate{};
    }
}

int BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return sqlite3_bind_int64(statement, index, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_STATIC,
                                           SQLITE_UTF8);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(statement, index, v);
            } else if constexpr (std::is_same_v<T, Blob>) {
                // A null pointer would bind NULL, not an empty BLOB.
                return v.bytes.empty() ? sqlite3_bind_zeroblob(statement, index, 0)
                                       : sqlite3_bind_blob64(statement, index, v.bytes.data(),
                                                             v.bytes.size(), SQLITE_STATIC);
            } else {
                return sqlite3_bind_null(statement, index);
            }
        },
        value);
}

// Writes `value` under `key`, or deletes `key` when there is no value.
MaybeError WriteRow(sqlite3* db, sqlite3_stmt* upsert, sqlite3_stmt* erase, const std::string& key,
                    const StoredValue* value) {
    sqlite3_stmt* statement = value != nullptr ? upsert : erase;
    int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK && value != nullptr) {
        rc = BindValue(statement, 2, *value);
    }
    if (rc != SQLITE_OK) {
        SqlError error = ErrorOf(db, rc);
        (void)Rewind(db, statement);  // the bind error is the one worth reporting
        return error;
    }
    return Run(db, statement);
}

// Reads every row into `table`, all or nothing.
MaybeError LoadRows(sqlite3* db, const std::string& file, ValueTable& table) {
    ValueTable loaded;
    MaybeError error = Query(db, "SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            spdlog::warn("[store] {}: skipping a row whose key is {}, not text; it stays in the file",
                         file, StorageClassName(ColumnValue(row, 0)));
            return;
        }
        loaded.Load(ColumnText(row, 0), ColumnValue(row, 1));
    });
    if (!error) {
        table = std::move(loaded);
    }
    return error;
}

enum class Verdict { Healthy, Damaged, Unusable };

struct Diagnosis {
    Verdict verdict = Verdict::Healthy;
    std::string reason;
    bool passes = false;  // unusable for now only: the disk is full or failing (Passes)
    bool fresh = false;   // healthy and holding no game yet: no table was ever made in it
};

Diagnosis Diagnose(const SqlError& error) {
    return {IsDamage(error.code) ? Verdict::Damaged : Verdict::Unusable, error.reason, Passes(error)};
}

struct Column {
    std::string name;
    std::string type;
    bool notNull = false;
    int primaryKey = 0;
};

std::string Describe(const std::vector<Column>& columns) {
    std::string text;
    for (const Column& c : columns) {
        text += fmt::format("{}{}{}{}{}", text.empty() ? "" : ", ", c.name,
                            c.type.empty() ? "" : " " + c.type, c.primaryKey != 0 ? " PRIMARY KEY" : "",
                            c.notNull ? " NOT NULL" : "");
    }
    return "(" + text + ")";
}

bool SameName(const std::string& a, const char* b) { return sqlite3_stricmp(a.c_str(), b) == 0; }

bool HasColumn(const std::vector<Column>& columns, const char* name) {
    return std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return SameName(c.name, name); });
}

// Typed value columns would convert what the game writes ("12" into 12), so only the exact
// shape keeps texts and ints apart.
bool IsKvShape(const std::vector<Column>& columns) {
    const Column* key = nullptr;
    const Column* value = nullptr;
    for (const Column& c : columns) {
        if (SameName(c.name, "key")) {
            key = &c;
        } else if (SameName(c.name, "value")) {
            value = &c;
        }
    }
    return columns.size() == 2 && key != nullptr && value != nullptr &&
           SameName(key->type, "TEXT") && key->notNull && key->primaryKey == 1 &&
           value->type.empty() && value->notNull && value->primaryKey == 0;
}

// The refused values are only ever inserted: any table with these four columns takes them.
bool IsRefusedShape(const std::vector<Column>& columns) {
    return columns.size() == 4 && HasColumn(columns, "key") && HasColumn(columns, "value") &&
           HasColumn(columns, "reason") && HasColumn(columns, "at");
}

// A table the store writes, and the shape it must have for every write to go in.
struct TableRule {
    const char* name;
    bool (*fits)(const std::vector<Column>&);
    const char* shape;  // for the log line
};
constexpr TableRule kKvRule{"kv", IsKvShape, "(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"};
constexpr TableRule kRefusedRule{"refused", IsRefusedShape, "(key, value, reason, at)"};

// What the save's schema holds besides SQLite's own objects.
struct Schema {
    std::vector<std::pair<std::string, std::string>> objects;   // name, kind: "table", "view", "index", "virtual table"
    std::vector<std::pair<std::string, std::string>> triggers;  // name, the table it acts on
    std::string KindOf(const char* name) const {
        for (const auto& [object, kind] : objects) {
            if (SameName(object, name)) return kind;
        }
        return {};
    }
};

MaybeError ReadSchema(sqlite3* db, Schema& schema) {
    return Query(db,
                 "SELECT type, name, tbl_name, sql LIKE 'CREATE VIRTUAL%' FROM sqlite_schema "
                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                 [&](sqlite3_stmt* row) {
                     std::string type = ColumnText(row, 0);
                     if (type == "trigger") {
                         schema.triggers.emplace_back(ColumnText(row, 1), ColumnText(row, 2));
                         return;
                     }
                     if (type == "table" && sqlite3_column_int(row, 3) != 0) type = "virtual table";
                     schema.objects.emplace_back(ColumnText(row, 1), std::move(type));
                 });
}

// Is the table `rule` names a plain table of its shape that takes every write of the store? A
// view, a virtual table, a generated column, a trigger on it or an index that makes a value
// unique would make the save look sound and then fail every flush for good.
Diagnosis ExamineTable(sqlite3* db, const Schema& schema, const TableRule& rule) {
    if (const std::string kind = schema.KindOf(rule.name); kind != "table") {
        return {Verdict::Damaged, fmt::format("{} is a {}, not a table", rule.name, kind)};
    }
    // table_xinfo, unlike table_info, lists generated columns, which a write can fail to compute.
    std::vector<Column> columns;
    if (MaybeError error = Query(db, fmt::format("PRAGMA table_xinfo({})", rule.name).c_str(), [&](sqlite3_stmt* row) {
            columns.push_back({ColumnText(row, 1), ColumnText(row, 2), sqlite3_column_int(row, 3) != 0,
                               sqlite3_column_int(row, 5)});
        })) {
        return Diagnose(*error);
    }
    if (!rule.fits(columns)) {
        return {Verdict::Damaged,
                fmt::format("the {} table has the columns {}, not {}", rule.name, Describe(columns), rule.shape)};
    }
    for (const auto& [trigger, table] : schema.triggers) {
        if (SameName(table, rule.name)) {
            return {Verdict::Damaged, fmt::format("the trigger {} acts on the {} table", trigger, rule.name)};
        }
    }
    std::string uniqueIndex;
    if (MaybeError error = Query(db, fmt::format("PRAGMA index_list({})", rule.name).c_str(), [&](sqlite3_stmt* row) {
            if (sqlite3_column_int(row, 2) != 0 && ColumnText(row, 3) != "pk" && uniqueIndex.empty()) {
                uniqueIndex = ColumnText(row, 1);
            }
        })) {
        return Diagnose(*error);
    }
    if (!uniqueIndex.empty()) {
        return {Verdict::Damaged, fmt::format("the index {} keeps values of the {} table unique", uniqueIndex, rule.name)};
    }
    return {};
}

// Is this a readable save of ours (or a new database that can become one)?
Diagnosis Examine(sqlite3* db) {
    std::vector<std::string> problems;
    if (MaybeError error = Query(db, "PRAGMA quick_check",
                                 [&](sqlite3_stmt* row) { problems.push_back(ColumnText(row, 0)); })) {
        return Diagnose(*error);
    }
    if (problems.size() != 1 || problems.front() != "ok") {
        return {Verdict::Damaged,
                "quick_check: " + (problems.empty() ? std::string("no answer") : problems.front())};
    }

    Schema schema;
    if (MaybeError error = ReadSchema(db, schema)) {
        return Diagnose(*error);
    }
    if (schema.KindOf("kv").empty()) {
        std::vector<std::string> tables;
        for (const auto& [name, kind] : schema.objects) {
            if (kind == "table") tables.push_back(name);
        }
        if (!tables.empty()) {
            return {Verdict::Damaged, fmt::format("no kv table, but tables {}", fmt::join(tables, ", "))};
        }
        // Every change to the schema counts up its version: only a database that never held a
        // table is new. One whose kv table was dropped is a save that lost its game.
        int version = -1;
        if (MaybeError error = Query(db, "PRAGMA schema_version",
                                     [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); })) {
            return Diagnose(*error);
        }
        if (version == 0) {
            return {.verdict = Verdict::Healthy, .reason = {}, .passes = false, .fresh = true};  // the kv table is created next
        }
        return {Verdict::Damaged, "no kv table, though the file has held tables (the game's table was dropped)"};
    }
    if (Diagnosis kv = ExamineTable(db, schema, kKvRule); kv.verdict != Verdict::Healthy) {
        return kv;
    }
    // The table of refused values is made with the first refusal; until then it is absent.
    if (schema.KindOf("refused").empty()) {
        return {};
    }
    return ExamineTable(db, schema, kRefusedRule);
}

MaybeError Configure(sqlite3* db, const std::string& file) {
    std::string mode;
    if (MaybeError error =
            Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* row) { mode = ColumnText(row, 0); })) {
        return error;
    }
    if (mode != "wal") {
        // Still one transaction per flush, through the rollback journal.
        spdlog::warn("[store] {}: the WAL journal is not available here (journal mode '{}')", file, mode);
    }
    if (MaybeError error = Exec(db, "PRAGMA synchronous=FULL")) {
        return error;
    }
    // A save step writes a few pages; at SQLite's default of 1,000 pages the log grew for nine
    // hours of play (4 MB, and its index and cache with it) before its first checkpoint. A small
    // log is folded back into the save every hundred pages and kept to at most 1 MB on disk.
    if (MaybeError error = Exec(db, "PRAGMA wal_autocheckpoint=100")) {
        return error;
    }
    if (MaybeError error = Exec(db, "PRAGMA journal_size_limit=1048576")) {
        return error;
    }
    return Exec(db, kCreateTable);
}

struct Opened {
    Verdict verdict = Verdict::Healthy;
    std::string reason;
    SqliteStore::Db db;
    ValueTable table;      // healthy: every row; unusable: whatever could still be read
    std::string readNote;  // unusable: what became of the saved values, for the log line
    bool passes = false;   // unusable for now only: the disk is full or failing
};

std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += fmt::format("%{:02X}", byte);
        }
    }
    return uri + "?immutable=1";
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.native() + std::string(suffix));
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// Reads every row through the main file alone, which needs no -shm and creates nothing beside it.
MaybeError LoadSnapshot(const std::filesystem::path& file, ValueTable& table) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const SqliteStore::Db snapshot(raw);
    return rc == SQLITE_OK ? LoadRows(snapshot.get(), file.string(), table) : ErrorOf(raw, rc);
}

// A save that cannot be written is still read when possible, so the player sees their progress
// in a run that will not be saved. Returns a note for the log line.
std::string ReadWhatCanBeRead(sqlite3* db, const std::filesystem::path& file, ValueTable& table) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        return {};
    }
    // Without a log to replay, the main file holds everything, and reading it alone leaves no
    // empty -wal and -shm behind that this run could not remove for want of write access. With
    // a log, SQLite's usual read sees its changes too (it needs a -shm beside the file, which a
    // read-only folder cannot take: then the main file alone still holds every change up to its
    // last checkpoint).
    const std::uintmax_t walBytes = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
    const bool logToReplay = !ec && walBytes > 0;
    MaybeError error = logToReplay ? LoadRows(db, file.string(), table) : LoadSnapshot(file, table);
    if (error && logToReplay) {
        error = LoadSnapshot(file, table);
    }
    if (error) {
        return "; its saved values cannot be read either: " + error->reason;
    }
    return fmt::format("; its {} saved value(s) are read and kept in memory", table.Values().size());
}

Opened OpenFile(const std::filesystem::path& file) {
    const std::string name = file.string();
    Opened out;
    const bool hadWal = Exists(WithSuffix(file, "-wal"));
    const bool hadShm = Exists(WithSuffix(file, "-shm"));
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    out.db.reset(raw);
    sqlite3* db = out.db.get();
    if (rc != SQLITE_OK) {
        const SqlError error = ErrorOf(db, rc);
        out.verdict = Verdict::Unusable;
        out.reason = error.reason;
        out.passes = Passes(error);
        return out;
    }
    const auto fail = [&](Diagnosis diagnosis) {
        out.verdict = diagnosis.verdict;
        out.reason = std::move(diagnosis.reason);
        out.passes = diagnosis.passes;
        if (out.verdict == Verdict::Unusable) {
            out.readNote = ReadWhatCanBeRead(db, file, out.table);
            // A save this run cannot write keeps the folder as it was: what SQLite made beside it
            // for the read goes with the connection.
            out.db.reset();
            std::error_code ec;
            if (!hadWal) std::filesystem::remove(WithSuffix(file, "-wal"), ec);
            if (!hadShm) std::filesystem::remove(WithSuffix(file, "-shm"), ec);
        }
        return std::move(out);
    };

    // Until the file is known to be ours, closing must not checkpoint a WAL into it: a damaged
    // save is set aside exactly as it was found.
    if (MaybeError error = ErrorIf(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr))) {
        return fail({Verdict::Unusable, error->reason});
    }
    if (MaybeError error = ErrorIf(db, sqlite3_busy_timeout(db, kBusyTimeoutMs))) {
        return fail({Verdict::Unusable, error->reason});
    }
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail({Verdict::Unusable, "the file is read-only"});
    }
    if (Diagnosis diagnosis = Examine(db); diagnosis.verdict != Verdict::Healthy) {
        return fail(std::move(diagnosis));
    }
    if (MaybeError error = Configure(db, name)) {
        return fail(Diagnose(*error));
    }
    if (MaybeError error = LoadRows(db, name, out.table)) {
        return fail(Diagnose(*error));
    }
    if (MaybeError error = ErrorIf(db, sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr))) {
        return fail({Verdict::Unusable, error->reason});
    }
    return out;
}

// True when nothing is at `path`; false when something is, or when it cannot tell (`error` set).
bool IsFree(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    if (ec) {
        error = path.string() + ": " + ec.message();
    }
    return false;
}

struct Moved {
    std::filesystem::path target;  // empty when the move failed and nothing was changed
    std::string error;
};

std::string SystemReason(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::generic_category().message(error);
}

// Makes a rename or removal in `folder` durable, as a commit is.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

// Writes `file`'s bytes to the storage; false (errno set) when it cannot.
bool SyncFile(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

// The first free "<name>.<why>-<date-time>[-N]" beside `file`, companions' names included.
Moved FreeSetAsideName(const std::filesystem::path& file, const WallClock& clock, std::string_view why) {
    const std::string stem = fmt::format("{}.{}-{}", file.filename().string(), why, FormatDateTime(clock.Now()));
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path target = file.parent_path() / (n == 1 ? stem : fmt::format("{}-{}", stem, n));
        std::string error;
        bool free = IsFree(target, error);
        for (std::string_view companion : kCompanions) {
            free = free && IsFree(WithSuffix(target, companion), error);
        }
        if (!error.empty()) {
            return {{}, error};
        }
        if (free) {
            return {std::move(target), {}};
        }
    }
    return {{}, "no free name beside it"};
}

// Sets a save and its companions aside under a free "<name>.<why>-<date-time>[-N]" ("corrupt"
// for a damaged one), and puts `replacement` (a sound copy, if any) in its place.
//
// The whole set first gets its new names as hard links while the old names still stand, so a
// kill at any moment leaves the set complete under one of the two names: never a main file
// under one name and its log under another (SQLite would replay a stale -wal into the fresh
// file that takes the old name, and the log may hold the player's last changes). Only then do
// the companions go, then the main file, which `replacement` replaces in one rename so that the
// save's name is never empty. Where the file system has no hard links, the set is renamed
// companions first, which still never leaves a log without its main file.
Moved SetAside(const std::filesystem::path& file, const WallClock& clock,
               const std::optional<std::filesystem::path>& replacement, std::string_view why = "corrupt") {
    Moved moved = FreeSetAsideName(file, clock, why);
    if (!moved.error.empty()) {
        return moved;
    }
    const std::filesystem::path& target = moved.target;
    std::vector<std::string_view> present;  // the suffixes of the set: "" for the main file
    for (std::string_view suffix : {std::string_view(), kCompanions[0], kCompanions[1], kCompanions[2]}) {
        if (Exists(WithSuffix(file, suffix))) present.push_back(suffix);
    }

    std::vector<std::filesystem::path> linked;
    const auto dropLinks = [&](std::string error) {
        for (const std::filesystem::path& path : linked) {
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        return Moved{{}, std::move(error)};
    };
    bool links = true;
    for (std::string_view suffix : present) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        const std::filesystem::path to = WithSuffix(target, suffix);
        if (link(from.c_str(), to.c_str()) == 0) {
            linked.push_back(to);
            continue;
        }
        const int error = errno;
        if (error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP) {
            links = false;
            break;
        }
        return dropLinks(from.string() + " -> " + SystemReason(to, error));
    }
    if (!links) {
        (void)dropLinks({});
        // Companions first: a kill between the renames leaves the main file where it was.
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done;
        for (auto it = present.rbegin(); it != present.rend(); ++it) {
            const std::filesystem::path from = WithSuffix(file, *it);
            const std::filesystem::path to = WithSuffix(target, *it);
            std::error_code ec;
            std::filesystem::rename(from, to, ec);
            if (ec) {
                for (auto back = done.rbegin(); back != done.rend(); ++back) {
                    std::error_code undo;
                    std::filesystem::rename(back->second, back->first, undo);
                }
                return {{}, from.string() + " -> " + to.string() + ": " + ec.message()};
            }
            done.emplace_back(from, to);
        }
    } else {
        SyncFolder(file.parent_path());
        StopPoint("set-aside-linked");
        for (std::string_view companion : kCompanions) {
            std::error_code ec;
            std::filesystem::remove(WithSuffix(file, companion), ec);
            if (ec) return {{}, WithSuffix(file, companion).string() + ": " + ec.message()};
        }
        if (!replacement) {
            std::error_code ec;
            std::filesystem::remove(file, ec);
            if (ec) return {{}, file.string() + ": " + ec.message()};
        }
    }
    if (replacement) {
        std::error_code ec;
        std::filesystem::rename(*replacement, file, ec);
        if (ec) return {{}, replacement->string() + " -> " + file.string() + ": " + ec.message()};
    }
    SyncFolder(file.parent_path());
    return moved;
}

// An empty save with nothing in its log, beside a last-good copy, is one that lost its content
// (a power cut right after a file was written can leave it at zero bytes). A brand-new save is
// empty too, but then there is no copy yet; and a save whose changes all sit in its -wal is
// whole.
bool LostItsContent(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec) return false;
    const std::uintmax_t walBytes = std::filesystem::file_size(WithSuffix(file, "-wal"), ec);
    if (!ec && walBytes > 0) return false;
    return std::filesystem::is_regular_file(SqliteStore::LastGoodPath(file), ec);
}

struct CopyCheck {
    Diagnosis diagnosis;
    std::size_t rows = 0;  // healthy: how many rows it holds
};

// Reads the last-good copy at `lastGood` through its main file alone, as a save is checked.
CopyCheck CheckCopy(const std::filesystem::path& lastGood) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(ImmutableUri(lastGood).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    const SqliteStore::Db copy(raw);
    CopyCheck check{rc == SQLITE_OK ? Examine(copy.get()) : Diagnose(ErrorOf(raw, rc))};
    if (check.diagnosis.verdict == Verdict::Healthy && !check.diagnosis.fresh) {
        ValueTable rows;
        if (MaybeError error = LoadRows(copy.get(), lastGood.string(), rows)) {
            check.diagnosis = Diagnose(*error);
        } else {
            check.rows = rows.Values().size();
        }
    }
    return check;
}

// Checks the last-good copy beside `file` and copies it to "<file>.restoring", ready to take the
// damaged save's place. Nothing when there is no sound copy; `note` then says why, for the log.
std::optional<std::filesystem::path> PrepareRestore(const std::filesystem::path& file, std::string& note) {
    const std::filesystem::path lastGood = SqliteStore::LastGoodPath(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(lastGood, ec)) {
        return std::nullopt;
    }
    Diagnosis diagnosis = CheckCopy(lastGood).diagnosis;
    if (diagnosis.verdict == Verdict::Healthy && diagnosis.fresh) {
        diagnosis = {Verdict::Damaged, "it holds no game"};  // every copy is made of a save with its table
    }
    if (diagnosis.verdict != Verdict::Healthy) {
        note = fmt::format("; its last good copy {} cannot be used either ({})", lastGood.string(), diagnosis.reason);
        return std::nullopt;
    }
    const std::filesystem::path restoring = WithSuffix(file, ".restoring");
    std::filesystem::copy_file(lastGood, restoring, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && !SyncFile(restoring)) ec.assign(errno, std::generic_category());
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(restoring, ignored);
        note = fmt::format("; its last good copy {} cannot be copied ({})", lastGood.string(), ec.message());
        return std::nullopt;
    }
    return restoring;
}

// A new game (a save without a row) begins at `file` beside a last-good copy: the copy is of the
// game the player had (its save was deleted, emptied, or damaged with no usable copy), and the
// new game's first copy must not replace it. It is moved aside whole, as "<name>.last-good.kept-<date-time>" when it
// is sound and as "<name>.last-good.corrupt-<date-time>" when it is not. False when it must stay
// where it is: this run then makes no copy of its own.
bool KeepEarlierCopy(const std::filesystem::path& file, const WallClock& clock) {
    const std::filesystem::path lastGood = SqliteStore::LastGoodPath(file);
    if (!Exists(lastGood)) {
        return true;
    }
    const CopyCheck check = CheckCopy(lastGood);
    const bool sound = check.diagnosis.verdict == Verdict::Healthy;
    if (sound && check.rows == 0) {
        return true;  // a copy of no game: nothing to keep
    }
    const Moved moved = SetAside(lastGood, clock, std::nullopt, sound ? "kept" : "corrupt");
    if (!moved.error.empty()) {
        spdlog::warn("[store] a new game begins in {}; the last good copy {} of the earlier game cannot be moved "
                     "aside ({}), so this run keeps no copy and leaves it as it is",
                     file.string(), lastGood.string(), moved.error);
        return false;
    }
    spdlog::warn("[store] a new game begins in {}; the last good copy of the earlier game is kept as {}{}",
                 file.string(), moved.target.string(),
                 sound ? "" : fmt::format(" (it is damaged too: {})", check.diagnosis.reason));
    return true;
}

// Prepares the statements every flush writes with.
MaybeError PrepareWrites(sqlite3* db, SqliteStore::Statement& upsert, SqliteStore::Statement& erase) {
    if (MaybeError error = Prepare(db, kUpsert, SQLITE_PREPARE_PERSISTENT, upsert)) return error;
    return Prepare(db, kDelete, SQLITE_PREPARE_PERSISTENT, erase);
}

// Writes the open save `db` whole into the new file `copyFile` with SQLite's online backup, made durable.
MaybeError BackUpInto(sqlite3* db, const std::filesystem::path& copyFile) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(copyFile.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteStore::Db copy(raw);
    if (rc != SQLITE_OK) return ErrorOf(raw, rc);
    // A copy that is renamed into place only once whole needs no journal of its own.
    if (MaybeError error = Exec(copy.get(), "PRAGMA journal_mode=OFF")) return error;
    sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db, "main");
    if (backup == nullptr) return ErrorOf(copy.get(), sqlite3_errcode(copy.get()));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return ErrorOf(copy.get(), stepped);
    if (finished != SQLITE_OK) return ErrorOf(copy.get(), finished);
    copy.reset();
    if (!SyncFile(copyFile)) return SqlError{SQLITE_IOERR, SystemReason(copyFile, errno)};
    return std::nullopt;
}

// Copies the open save `db` whole to `lastGood` with SQLite's online backup: into a temporary
// file, made durable, then renamed over the old copy, so the copy is always a whole save.
MaybeError WriteLastGood(sqlite3* db, const std::filesystem::path& lastGood) {
    const std::filesystem::path unfinished = WithSuffix(lastGood, ".tmp");
    std::error_code ec;
    std::filesystem::remove(unfinished, ec);  // what a kill left halfway
    std::filesystem::remove(WithSuffix(unfinished, "-journal"), ec);
    if (MaybeError error = BackUpInto(db, unfinished)) {
        // A copy that fails halfway (a full disk) is removed: it would hold the space the save needs.
        std::filesystem::remove(unfinished, ec);
        return error;
    }
    StopPoint("last-good-written");
    std::filesystem::rename(unfinished, lastGood, ec);
    if (ec) return SqlError{SQLITE_IOERR, unfinished.string() + " -> " + lastGood.string() + ": " + ec.message()};
    SyncFolder(lastGood.parent_path());
    return std::nullopt;
}

}  // namespace

void SqliteStore::Closer::operator()(sqlite3* db) const {
    if (const int rc = sqlite3_close(db); rc != SQLITE_OK) {
        spdlog::error("[store] closing the save failed: {} (SQLite code {})", sqlite3_errstr(rc), rc);
    }
}

void SqliteStore::Closer::operator()(sqlite3_stmt* statement) const {
    // finalize repeats the statement's last error, which was reported when it happened.
    (void)sqlite3_finalize(statement);
}

SqliteStore::SqliteStore(std::filesystem::path file, const WallClock& clock, ValueTable table, Db db,
                         Statement upsert, Statement erase)
    : file_(std::move(file)),
      clock_(clock),
      table_(std::move(table)),
      db_(std::move(db)),
      upsert_(std::move(upsert)),
      erase_(std::move(erase)) {}

std::filesystem::path SqliteStore::LastGoodPath(const std::filesystem::path& file) {
    return WithSuffix(file, ".last-good");
}

std::unique_ptr<SqliteStore> SqliteStore::Open(std::filesystem::path file, const WallClock& clock) {
    // `passes`: the disk is full or failing, and every flush tries the file again.
    const auto inMemory = [&](const std::string& reason, ValueTable table, const std::string& readNote = {},
                              bool passes = false) {
        auto store = std::unique_ptr<SqliteStore>(new SqliteStore(file, clock, std::move(table), nullptr, nullptr, nullptr));
        if (passes) {
            store->Wait(reason, readNote);
        } else {
            spdlog::error("[store] cannot save: {}: {}; the game goes on without saving{}", file.string(), reason,
                          readNote);
        }
        return store;
    };

    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return inMemory(file.parent_path().string() + ": " + ec.message(), {}, {}, SystemErrorPasses(ec.value()));
        }
    }
    // At most three files are tried: the save, the last-good copy put in its place, a fresh save.
    bool restored = false;
    bool fresh = false;
    while (true) {
        Opened opened;
        if (!restored && !fresh && LostItsContent(file)) {
            opened.verdict = Verdict::Damaged;
            opened.reason = "the file is empty";
        } else {
            opened = OpenFile(file);
        }
        if (opened.verdict == Verdict::Unusable) {
            return inMemory(opened.reason, std::move(opened.table), opened.readNote, opened.passes);
        }
        if (opened.verdict == Verdict::Healthy) {
            // A save without a row is a new game, whether its table was just made or a run
            // before this one made it and was killed before its first save.
            const bool mayCopy = !opened.table.Values().empty() || KeepEarlierCopy(file, clock);
            Statement upsert;
            Statement erase;
            if (MaybeError error = PrepareWrites(opened.db.get(), upsert, erase)) {
                return inMemory(error->reason, std::move(opened.table));
            }
            std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(file), clock, std::move(opened.table),
                                                               std::move(opened.db), std::move(upsert),
                                                               std::move(erase)));
            store->mayCopy_ = mayCopy;
            return store;
        }
        opened.db.reset();  // closed before its files move
        if (fresh) {
            return inMemory("the fresh save is unreadable too: " + opened.reason, {});
        }
        std::string note;
        const std::optional<std::filesystem::path> replacement =
            restored ? std::nullopt : PrepareRestore(file, note);
        const Moved moved = SetAside(file, clock, replacement);
        if (!moved.error.empty()) {
            if (replacement) {
                std::error_code ec;
                std::filesystem::remove(*replacement, ec);
            }
            return inMemory(fmt::format("the save is damaged ({}) and could not be moved aside ({}); "
                                        "it is left as it is",
                                        opened.reason, moved.error),
                            {});
        }
        if (replacement) {
            spdlog::warn("[store] damaged save {} moved aside to {} ({}); restored its last good copy {} in its place",
                         file.string(), moved.target.string(), opened.reason, LastGoodPath(file).string());
            restored = true;
        } else {
            spdlog::warn("[store] damaged save {} moved aside to {} ({}){}; starting a fresh save", file.string(),
                         moved.target.string(), opened.reason, note);
            fresh = true;
        }
    }
}

SqliteStore::~SqliteStore() {
    if (CanSave() && !table_.Changed().empty()) {
        spdlog::warn("[store] {}: {} change(s) were never flushed and are dropped", file_.string(),
                     table_.Changed().size());
    }
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) { return table_.GetInt(key, defaultValue); }

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    return table_.GetString(key, defaultValue);
}

void SqliteStore::SetInt(std::string_view key, int value) { table_.Write(key, std::int64_t{value}); }

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    table_.Write(key, std::string(value));
}

bool SqliteStore::HasKey(std::string_view key) { return table_.Has(key); }

void SqliteStore::DeleteKey(std::string_view key) { table_.Erase(key); }

void SqliteStore::Refuse(std::string_view key, std::string_view reason) { table_.Refuse(key, reason); }

void SqliteStore::Wait(const std::string& reason, const std::string& readNote) {
    waiting_ = true;
    openedRows_ = table_.Values();
    lastError_ = reason;
    (void)faults_.Tell(reason, clock_.Now());  // told here: the first failed flush is the same fault
    spdlog::error("[store] cannot save now: {}: {}; the game goes on and tries the file again at every save{}",
                  file_.string(), reason, readNote);
}

bool SqliteStore::Reopen() {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) return FailFlush(file_.parent_path().string() + ": " + ec.message());
    }
    Opened opened = OpenFile(file_);
    if (opened.verdict != Verdict::Healthy) {
        if (opened.verdict == Verdict::Damaged) {
            // Found sound when the run began: whatever damaged it since, it is not written over, and
            // the next start sets it aside.
            return GiveUp("it fails its check now (" + opened.reason + ")");
        }
        return FailFlush(opened.reason);
    }
    // What this run writes is its changes to what it read; over anything else they would be a
    // silent overwrite (a log the run could not read at the start holds newer changes).
    if (opened.table.Values() != openedRows_) {
        return GiveUp("it holds values this run did not read when it began");
    }
    Statement upsert;
    Statement erase;
    if (MaybeError error = PrepareWrites(opened.db.get(), upsert, erase)) return FailFlush(error->reason);
    // As at the open: a new game beginning beside an earlier game's copy keeps that copy.
    mayCopy_ = !opened.table.Values().empty() || KeepEarlierCopy(file_, clock_);
    db_ = std::move(opened.db);
    upsert_ = std::move(upsert);
    erase_ = std::move(erase);
    waiting_ = false;
    openedRows_.clear();
    spdlog::info("[store] {} can be written again", file_.string());
    return true;
}

bool SqliteStore::GiveUp(const std::string& why) {
    waiting_ = false;
    openedRows_.clear();
    lastError_ = "the save file is left as it is: " + why;
    spdlog::error("[store] cannot save: {}: {}; it is left as it is and the game goes on without saving",
                  file_.string(), why);
    return false;
}

bool SqliteStore::Flush() {
    if (!db_) {
        // A place that takes no writes was told when the store opened; that is all there is to say.
        if (!waiting_) {
            lastError_ = "the save file could not be opened for writing";
            return false;
        }
        if (!Reopen()) return false;
    }
    if (!table_.HasPending()) {
        lastError_.clear();
        faults_.Clear();
        return true;
    }
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not halfway through.
    if (MaybeError error = Exec(db_.get(), "BEGIN IMMEDIATE")) return FailFlush(error->reason);
    for (const std::string& key : table_.Changed()) {
        const auto it = table_.Values().find(key);
        const StoredValue* value = it != table_.Values().end() ? &it->second : nullptr;
        if (MaybeError error = WriteRow(db_.get(), upsert_.get(), erase_.get(), key, value)) {
            return FailFlush(error->reason);
        }
    }
    if (std::optional<std::string> failed = WriteRefusals()) return FailFlush(*failed);
    StopPoint("flush-written");
    if (MaybeError error = Exec(db_.get(), "COMMIT")) return FailFlush(error->reason);
    StopPoint("flush-committed");
    ++commits_;
    table_.MarkSaved();
    lastError_.clear();
    faults_.Clear();
    KeepLastGood();
    return true;
}

std::optional<std::string> SqliteStore::WriteRefusals() {
    if (table_.Refusals().empty()) return std::nullopt;
    if (MaybeError error = Exec(db_.get(), kCreateRefused)) return error->reason;
    Statement insert;
    if (MaybeError error = Prepare(db_.get(), kInsertRefused, 0, insert)) return error->reason;
    const std::string at = FormatDateTime(clock_.Now());
    for (const Refusal& refusal : table_.Refusals()) {
        sqlite3_stmt* statement = insert.get();
        int rc = sqlite3_bind_text64(statement, 1, refusal.key.data(), refusal.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = BindValue(statement, 2, refusal.value);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text64(statement, 3, refusal.reason.data(), refusal.reason.size(), SQLITE_STATIC,
                                     SQLITE_UTF8);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(statement, 4, at.data(), at.size(), SQLITE_STATIC, SQLITE_UTF8);
        MaybeError error = rc == SQLITE_OK ? Run(db_.get(), statement) : ErrorOf(db_.get(), rc);
        if (rc != SQLITE_OK) (void)Rewind(db_.get(), statement);
        if (error) return error->reason;
    }
    return std::nullopt;
}

bool SqliteStore::FailFlush(const std::string& reason) {
    // Some failures (a full disk, an I/O error) have already rolled the transaction back.
    if (db_ && sqlite3_get_autocommit(db_.get()) == 0) {
        if (MaybeError error = Exec(db_.get(), "ROLLBACK")) {
            spdlog::error("[store] rollback of {} failed: {}", file_.string(), error->reason);
        }
    }
    lastError_ = reason;
    // A full disk fails every save the same way: told once, then once a minute.
    if (const std::optional<int> heldBack = faults_.Tell(reason, clock_.Now())) {
        spdlog::error("[store] flush of {} failed: {}; its {} change(s) stay pending for the next flush{}",
                      file_.string(), reason, table_.Changed().size(), RepeatWords(*heldBack));
    }
    return false;
}

bool SqliteStore::CopySavedTo(const std::filesystem::path& copy, std::string& error) {
    if (!db_) {
        error = waiting_ ? "the save file cannot be written now: " + lastError_
                         : "the save file could not be opened for writing";
        return false;
    }
    if (MaybeError failed = WriteLastGood(db_.get(), copy)) {
        error = failed->reason;
        return false;
    }
    return true;
}

void SqliteStore::KeepLastGood() {
    if (!mayCopy_) return;
    const DateTime now = clock_.Now();
    // A clock set back counts as a minute gone, or the copies would stop until it caught up.
    if (lastGoodAt_) {
        const std::int64_t since = now.SecondsSince(*lastGoodAt_);
        if (since >= 0 && since < kLastGoodIntervalSeconds) return;
    }
    lastGoodAt_ = now;
    const std::filesystem::path lastGood = LastGoodPath(file_);
    if (MaybeError error = WriteLastGood(db_.get(), lastGood)) {
        // The save itself is safe; only the spare copy is older than it could be.
        spdlog::warn("[store] cannot keep the last good copy {}: {}; tried again in a minute", lastGood.string(),
                     error->reason);
    }
}

}  // namespace engine
