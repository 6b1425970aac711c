#pragma once
#include <QHash>
#include <QString>
#include <utility>

// Fixed tables of names (Latin-1) to texts (UTF-16), written as arrays of pairs in the source.
namespace TextTable {

using Row = std::pair<const char*, const char16_t*>;

template <size_t N>
void add(QHash<QString, QString>& table, const Row (&rows)[N]) {
    table.reserve(table.size() + qsizetype(N));
    for (const auto& [k, v] : rows) table.insert(QString::fromLatin1(k), QString::fromUtf16(v));
}

template <size_t N>
QHash<QString, QString> of(const Row (&rows)[N]) {
    QHash<QString, QString> table;
    add(table, rows);
    return table;
}

}  // namespace TextTable
