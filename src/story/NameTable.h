#pragma once
// A fixed table of enum values and the names the content and the database give them, serving
// both directions. The rows stand in enum order (checked at compile time), so a name is found by
// its index and a value by a search over the few rows.
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace story {

template <typename E, std::size_t N> struct NameTable {
    struct Row {
        E value;
        QLatin1StringView name;
    };
    std::array<Row, N> rows;

    constexpr bool inEnumOrder() const {
        for (std::size_t i = 0; i < N; ++i)
            if (std::size_t(rows[i].value) != i) return false;
        return true;
    }
    // The value of a name; `unknown` for a name not in the table.
    E from(QStringView name, E unknown) const {
        for (const Row& row : rows)
            if (row.name.size() == name.size() && row.name == name) return row.value;
        return unknown;
    }
    // The name of a value; "" for one past the table (the Unknown value).
    constexpr QLatin1StringView name(E value) const {
        const auto i = std::size_t(value);
        return i < N ? rows[i].name : QLatin1StringView();
    }
    // The names as shared texts, the Unknown value's "" last: binding one to a statement or
    // handing it to a record then copies no characters.
    std::array<QString, N + 1> texts() const {
        std::array<QString, N + 1> out;
        for (std::size_t i = 0; i < N; ++i)
            out[i] = QString(rows[i].name);
        return out;
    }
    // For test failures: the name, or "Unknown".
    void print(E value, std::ostream* os) const {
        const QLatin1StringView text = name(value);
        if (text.isEmpty())
            *os << "Unknown";
        else
            *os << std::string_view(text.data(), std::size_t(text.size()));
    }
};

} // namespace story
