#pragma once
// Enumerations that content writes by member name ("Gold", in any letter case). An enumeration
// that tables read specialises EnumNames<E> with its type name and its members.

#include <string_view>

template <class E>
struct EnumNames;  // specialise: static constexpr const char* typeName; static constexpr members[]

/// Case-insensitive ASCII comparison.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

/// The member named `text` in any letter case; false (out unchanged) when no member has that name.
template <class E>
bool EnumFromName(std::string_view text, E& out) {
    for (const auto& m : EnumNames<E>::members)
        if (EqualsIgnoreCase(text, m.name)) {
            out = m.value;
            return true;
        }
    return false;
}

/// The member's name; "" for a value that is no member.
template <class E>
const char* EnumToName(E value) {
    for (const auto& m : EnumNames<E>::members)
        if (m.value == value) return m.name;
    return "";
}

template <class E>
struct EnumMember {
    const char* name;
    E value;
};
