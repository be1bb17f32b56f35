// A window's commands: the ids of its buttons and other controls, which a click reports as the
// event's code. Each window or menu names its own in an enum class of 16 bits, beside the table
// its buttons are made from (HomeCommand::HorseInfo), so that the buttons are made with the names
// its event handler switches on and no command is written as its number.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace qv {

template <typename Command>
concept WindowCommand = std::is_enum_v<Command> && std::same_as<std::underlying_type_t<Command>, std::uint16_t>;

// The control id a button of the command is made with.
template <WindowCommand Command>
constexpr std::uint16_t commandId(Command command) {
    return static_cast<std::uint16_t>(command);
}

// The command an event's code reports. A code outside 16 bits is no control's: it reads as
// 0xFFFF, which no command is (a control's id has 12 bits).
template <WindowCommand Command>
constexpr Command commandOf(std::int32_t code) {
    return static_cast<Command>(code >= 0 && code <= 0xFFFF ? code : 0xFFFF);
}

// Where a command stands in a run of commands that starts at first (a base of the home screen,
// a page, a watch entry); negative before first.
template <WindowCommand Command>
constexpr int commandOffset(Command command, Command first) {
    return static_cast<int>(commandId(command)) - static_cast<int>(commandId(first));
}

// The command offset places after first in its run.
template <WindowCommand Command>
constexpr Command commandAt(Command first, std::uint32_t offset) {
    return static_cast<Command>(commandId(first) + offset);
}

}  // namespace qv
