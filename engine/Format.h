// The game's printf: the standard conversions d i u o x X c s, the game's own %w and %y
// (full-width digits), %k and %K (amounts in 億 and 万), %h (text shown in half width) and
// the centring flag '='. Output is Shift-JIS bytes handed one at a time to a sink, so the
// same engine fills buffers and feeds a canvas's put-character machine.
//
// Arguments are type-checked and packed: any integer (kept as its low 32 bits) or a text.
// A conversion with no argument left prints nothing. A number given to %s or %h prints as
// its decimal text; a text given to a numeric conversion (or %c, %k, %K) prints nothing.
//
// Main thread only: the flags below are process-wide.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qv {

// One packed argument: a 32-bit number or a text.
class FormatArg {
public:
    constexpr FormatArg() = default;

    template <typename T>
        requires std::integral<T> || std::is_enum_v<T>
    constexpr FormatArg(T value)
        : number_(static_cast<std::uint32_t>(value)), signed_(isSigned<T>()) {}

    constexpr FormatArg(const char* text) : text_(text), isText_(true) {}
    FormatArg(const unsigned char* text)
        : text_(reinterpret_cast<const char*>(text)), isText_(true) {}
    constexpr FormatArg(std::nullptr_t) : isText_(true) {}

    constexpr bool isText() const { return isText_; }
    // The text; nullptr when the argument is a number or a null text.
    constexpr const char* text() const { return text_; }
    constexpr std::uint32_t number() const { return number_; }
    constexpr bool isSignedNumber() const { return signed_; }

private:
    template <typename T>
    static constexpr bool isSigned() {
        if constexpr (std::is_enum_v<T>) {
            return std::is_signed_v<std::underlying_type_t<T>>;
        } else {
            return std::is_signed_v<T>;
        }
    }

    std::uint32_t number_ = 0;
    const char* text_ = nullptr;
    bool signed_ = false;
    bool isText_ = false;
};

// What may be passed as an argument: integers, enumerations and anything that is a text
// (char pointers and arrays, CP932 literals).
template <typename T>
concept FormatArgument = std::integral<T> || std::is_enum_v<T> ||
                         std::convertible_to<const T&, const char*> ||
                         std::convertible_to<const T&, const unsigned char*>;

struct FormatArgs {
    const FormatArg* items = nullptr;
    std::size_t count = 0;
};

// Receives every byte the engine produces, in order.
using FormatSink = void (*)(void* context, std::uint8_t byte);

// Walks format, sending each produced byte to sink(context, byte). A null format produces
// nothing.
void formatOutputArgs(FormatSink sink, void* context, const char* format, FormatArgs args);

// formatOutput into buffer: never writes past capacity bytes, the terminating zero included,
// and when the output is cut, the cut never leaves the first byte of a double-byte character
// at the end. Returns buffer (unterminated only when capacity is 0).
char* formatStringArgs(char* buffer, std::size_t capacity, const char* format, FormatArgs args);

namespace format_detail {

template <typename T>
constexpr FormatArg pack(const T& value) {
    if constexpr (std::integral<T> || std::is_enum_v<T>) {
        return FormatArg(value);
    } else if constexpr (std::convertible_to<const T&, const char*>) {
        return FormatArg(static_cast<const char*>(value));
    } else {
        return FormatArg(static_cast<const unsigned char*>(value));
    }
}

}  // namespace format_detail

template <FormatArgument... Args>
void formatOutput(FormatSink sink, void* context, const char* format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> packed{format_detail::pack(args)...};
    formatOutputArgs(sink, context, format, FormatArgs{packed.data(), packed.size()});
}

template <FormatArgument... Args>
char* formatString(char* buffer, std::size_t capacity, const char* format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> packed{format_detail::pack(args)...};
    return formatStringArgs(buffer, capacity, format, FormatArgs{packed.data(), packed.size()});
}

// The capacity of an array buffer is its size.
template <std::size_t Capacity, FormatArgument... Args>
char* formatString(char (&buffer)[Capacity], const char* format, const Args&... args) {
    return formatString(static_cast<char*>(buffer), Capacity, format, args...);
}

// The text canvas's half-width switch; its ESC H escape sets it to its digit. While it is
// not 0, %s counts two bytes as one column. %h sets it to 1 for its own text, and every %s
// and %h leaves it 0.
int halfWidthFlag();
void setHalfWidthFlag(int value);

// Set while a %y conversion is being produced.
bool yConversionFlag();

}  // namespace qv
