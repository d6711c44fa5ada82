# Turns the migrations of each store (NNN_name.sql, numbered from 001 without gaps) into one C++
# source of raw strings, so that kwservices carries its schema and needs no files beside it.
# Usage: cmake -DMIGRATIONS_DIR=... -DOUTPUT=... -P EmbedMigrations.cmake
set(delimiter "kwsql")

function(embed_store store variable)
    file(GLOB files RELATIVE "${MIGRATIONS_DIR}/${store}" "${MIGRATIONS_DIR}/${store}/*.sql")
    list(SORT files)
    if(NOT files)
        message(FATAL_ERROR "no migrations in ${MIGRATIONS_DIR}/${store}")
    endif()
    set(entries "")
    set(expected 1)
    foreach(file IN LISTS files)
        if(NOT file MATCHES "^([0-9][0-9][0-9])_([a-z0-9_]+)\\.sql$")
            message(FATAL_ERROR "${store}/${file}: a migration is named NNN_name.sql")
        endif()
        math(EXPR version "${CMAKE_MATCH_1}")
        if(NOT version EQUAL expected)
            message(FATAL_ERROR "${store}/${file}: migration ${expected} expected (no gaps, no repeats)")
        endif()
        file(READ "${MIGRATIONS_DIR}/${store}/${file}" sql)
        string(FIND "${sql}" ")${delimiter}\"" clash)
        if(NOT clash EQUAL -1)
            message(FATAL_ERROR "${store}/${file} contains the raw string's end )${delimiter}\"")
        endif()
        string(REGEX REPLACE "\\.sql$" "" name "${file}")
        string(APPEND entries "    {${version}, \"${name}\", R\"${delimiter}(${sql})${delimiter}\"},\n")
        math(EXPR expected "${expected} + 1")
    endforeach()
    set(${variable} "${entries}" PARENT_SCOPE)
endfunction()

embed_store(sqlite sqlite_entries)
embed_store(postgres postgres_entries)

set(content "// Made by EmbedMigrations.cmake from server/kwservices/migrations/: edit the .sql files.
#include \"kwservices/store/Migrations.h\"

namespace kwservices {

namespace {

constexpr Migration kSqlite[] = {
${sqlite_entries}};

constexpr Migration kPostgres[] = {
${postgres_entries}};

}  // namespace

std::span<const Migration> sqliteMigrations() { return kSqlite; }
std::span<const Migration> postgresMigrations() { return kPostgres; }

}  // namespace kwservices
")
file(WRITE "${OUTPUT}" "${content}")
