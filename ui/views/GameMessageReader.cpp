/*
 * Runs message scripts against the game's data, giving the interpreter base operands and commands
 * that read or set slots, look up attributes, draw random numbers and drive the dialogue window. A
 * caller fills slots, then messageText presets the fixed ones and formats; during that run the
 * base calls back through readOperand into slotOperand, and through its two command hooks into
 * messageWindowCommand and setSlotFromScript. The slots outlive a message, so an id stays until
 * something overwrites it. Handlers take their bytes from one shared script position, so the order
 * and number of their reads must match the script's layout.
 */
#include "ui/views/GameMessageReader.h"

#include <string>

#include "engine/Format.h"
#include "engine/Random.h"
#include "platform/Platform.h"
#include "ui/MessageWindowHooks.h"
#include "ui/views/MessageSlotAttributes.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv {

GameMessageReader gameMessageReader;

namespace {

// The kind whose selectors hold `selector`, and the slot index inside it; false when the
// selector names no entity slot.
bool entitySlotOfSelector(std::uint32_t selector, MessageSlotKind& kind, std::uint32_t& slot) {
    // Each kind owns the half-open range from firstSelector to firstSelector + slots. On a miss
    // the two outputs keep the caller's values.
    for (std::uint32_t k = 0; k < kMessageSlotKindCount; ++k) {
        const MessageSlotKindInfo& info = kMessageSlotKinds[k];
        if (selector >= info.firstSelector && selector < info.firstSelector + info.slots) {
            kind = static_cast<MessageSlotKind>(k);
            slot = selector - info.firstSelector;
            return true;
        }
    }
    return false;
}

const MessageSlotKindInfo& kindInfo(MessageSlotKind kind) {
    return kMessageSlotKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

GameMessageReader::GameMessageReader() { setMessageFileName("MESSAGE.QVL"); }

std::string GameMessageReader::messageText(MessageNumber n) {
    const auto preset = [this](MessageSlotKind kind, std::uint32_t slot, std::uint32_t id) {
        // Selectors count from 1 and the array from 0, hence the - 1: the kind that starts at
        // selector 1 has its slot 3 in entity[3], selector 4. This write skips the range checks of
        // setMessageSlot.
        slots_.entity[kindInfo(kind).firstSelector - 1 + slot] = static_cast<std::uint16_t>(id);
    };
    // Written again before every message, so an id that a caller or an earlier script put into one
    // of these four slots does not reach the text.
    preset(MessageSlotKind::Secretary, kPresetSlot, currentSecretary());
    preset(MessageSlotKind::Breeder, kPresetSlot, kPlayerFarm);
    preset(MessageSlotKind::Owner, kPresetSlot, kPlayerOwnerId);
    preset(MessageSlotKind::Owner, kClubOwnerSlot, kClubOwnerId);
    // Recorded before formatting, so a number without a text appears in the trace too.
    if (trace_ != nullptr) trace_->push_back(n);
    std::string text = MessageScript::formatMessage(n);
    // Every number the game asks for has a text in the sources; the log names one that has none.
    if (wasMessageMissing() && plat::hasBackend()) {
        plat::backend().log("message " + std::to_string(n.number()) + " has no text");
    }
    return text;
}

void GameMessageReader::setMessageSlot(MessageSlotKind kind, std::uint32_t id,
                                       std::uint32_t slot) {
    const MessageSlotKindInfo& info = kindInfo(kind);
    // The none value itself is accepted, which is how a slot is emptied. A refused id leaves the
    // previous one in place.
    if (slot >= info.slots || id > info.noneValue) return;
    slots_.entity[info.firstSelector - 1 + slot] = static_cast<std::uint16_t>(id);
}

std::uint32_t GameMessageReader::messageSlot(MessageSlotKind kind, std::uint32_t slot) const {
    const MessageSlotKindInfo& info = kindInfo(kind);
    if (slot >= info.slots) return info.noneValue;
    return slots_.entity[info.firstSelector - 1 + slot];
}

// --- Operands -----------------------------------------------------------------------------

std::uint32_t GameMessageReader::slotOperand(char* textBuffer) {
    const std::uint32_t b = nextScriptByte();
    if (b == kScriptValue) return decodeSlotSelector(nextScriptByte(), textBuffer);
    // The byte just read is already part of the literal, so it is handed on. Any other byte is
    // used up and counts as 0.
    if (b == '%' || (b >= '0' && b <= '9')) return readScriptLiteral(b);
    return 0;
}

std::uint32_t GameMessageReader::decodeSlotSelector(std::uint32_t selector, char* textBuffer) {
    MessageSlotKind kind{};
    std::uint32_t slot = 0;
    if (entitySlotOfSelector(selector, kind, slot)) {
        const std::uint32_t id = messageSlot(kind, slot);
        const std::uint32_t code = nextScriptByte();
        // A byte below 32 is no attribute but belongs to whatever follows the operand, so it goes
        // back for the next read.
        if (code < 32) {
            unreadScriptBytes(1);
            return id;
        }
        return entityAttribute(kind, id, code, textBuffer);
    }
    if (selector == kPlayerSelector) {
        const std::uint32_t code = nextScriptByte();
        if (code < 32) {
            unreadScriptBytes(1);
            return 0;
        }
        return playerAttribute(code, textBuffer);
    }
    if (selector >= kFirstIntegerSelector && selector <= kLastIntegerSelector) {
        // Selector 42 reads integer slot 0 and 47 reads slot 5; higher integer slots have no
        // selector.
        return messageNumber(selector - kFirstIntegerSelector);
    }
    if (selector >= selectorByte(ScriptFunction::Chance) && selector <= selectorByte(ScriptFunction::AskOnce)) {
        return scriptFunction(static_cast<ScriptFunction>(selector));
    }
    if (selector >= selectorByte(GameValue::Year) && selector <= selectorByte(GameValue::BirthDay)) {
        return slotGameValue(static_cast<GameValue>(selector));
    }
    return 0;
}

std::uint32_t GameMessageReader::entityAttribute(MessageSlotKind kind, std::uint32_t id,
                                                 std::uint32_t code, char* textBuffer) {
    const BaseIndexOf baseIndex = slotBaseIndex(kind);
    // Codes 150 to 168 go through the entity's base horse, for kinds that have one. The lookup
    // below is dereferenced directly, so the base table needs a value entry for every code in this
    // range.
    if (baseIndex != nullptr && code >= 150 && code <= 168) {
        const std::uint32_t base = baseIndex(id);
        if (!isValidBaseHorse(base)) return 0;
        return findSlotAttribute(baseHorseAttributes(), code)->value(base);
    }
    const SlotAttribute* attribute = findSlotAttribute(slotAttributes(kind), code);
    if (attribute == nullptr) return 0;
    if (attribute->text != nullptr) {
        // A text attribute delivers its result through the buffer; the 0 returned is only the
        // operand's number.
        writeOperandText(textBuffer, attribute->text(id));
        return 0;
    }
    return attribute->value(id);
}

std::uint32_t GameMessageReader::playerAttribute(std::uint32_t code, char* textBuffer) {
    const SlotAttribute* attribute = findSlotAttribute(playerAttributes(), code);
    if (attribute == nullptr) return 0;
    if (attribute->text != nullptr) {
        // The player is not chosen by an id, so the accessors get 0.
        writeOperandText(textBuffer, attribute->text(0));
        return 0;
    }
    return attribute->value(0);
}

std::uint32_t GameMessageReader::scriptFunction(ScriptFunction function) {
    const MessageWindowHooks& window = messageWindowHooks();
    switch (function) {
        case ScriptFunction::Chance: return chancePercent(evaluateScriptExpression(nullptr)) ? 1 : 0;
        case ScriptFunction::Random: return randomBelow(evaluateScriptExpression(nullptr));
        case ScriptFunction::Ask: {
            // The question is run before the hook is looked at, so its bytes are consumed even
            // when no window can ask it. Only an answer of 1 counts as yes.
            const std::string text = runMessageScript();
            if (scriptErrorRaised() || window.askInMessageWindow == nullptr) return 0;
            return window.askInMessageWindow(text.c_str()) == 1 ? 1 : 0;
        }
        case ScriptFunction::AskOnce: {
            // The face stands before the text in the script, so these two reads cannot change
            // places.
            const auto face = FaceKey::fromData(evaluateScriptExpression(nullptr));
            const std::string text = runMessageScript();
            if (scriptErrorRaised() || window.askYesNoOnce == nullptr) return 0;
            return window.askYesNoOnce(face, text.c_str()) == 1 ? 1 : 0;
        }
        default:
            return 0;
    }
}

// --- Commands -----------------------------------------------------------------------------

void GameMessageReader::setSlotFromScript() {
    if (nextScriptByte() != kScriptValue) return;
    const std::uint32_t selector = nextScriptByte();
    // Evaluated before the selector is judged, so the expression's bytes are consumed even if the
    // selector names nothing that can be set.
    const std::uint32_t value = evaluateScriptExpression(nullptr);
    MessageSlotKind kind{};
    std::uint32_t slot = 0;
    if (entitySlotOfSelector(selector, kind, slot)) {
        // Only the low 16 bits reach the range check: 65541 becomes 5 and is stored if the kind
        // accepts 5.
        setMessageSlot(kind, value & 0xFFFF, slot);
    } else if (selector >= kFirstIntegerSelector && selector <= kLastIntegerSelector) {
        setMessageNumber(value, selector - kFirstIntegerSelector);
    }
}

void GameMessageReader::messageWindowCommand() {
    // The cases follow one pattern: read all arguments first, then call the hook if it is set and
    // no script error was raised. Without a window the script therefore still advances past the
    // command's arguments.
    const MessageWindowHooks& window = messageWindowHooks();
    // A runaway script's text is thrown away whole, so nothing of it is shown either.
    switch (nextScriptByte()) {
        case 1: {
            const auto face = FaceKey::fromData(evaluateScriptExpression(nullptr));
            if (!scriptErrorRaised() && window.openMessageWindow != nullptr) {
                window.openMessageWindow(face);
            }
            break;
        }
        case 2:
            if (window.closeMessageWindow != nullptr) window.closeMessageWindow();
            break;
        case 3: {
            const std::string text = runMessageScript();
            if (!scriptErrorRaised() && window.printMessage != nullptr) window.printMessage(text.c_str());
            break;
        }
        case 4:
            if (window.clearMessageText != nullptr) window.clearMessageText();
            break;
        case 5: {
            const auto face = FaceKey::fromData(evaluateScriptExpression(nullptr));
            const std::string text = runMessageScript();
            if (!scriptErrorRaised() && window.showMessageOnce != nullptr) {
                window.showMessageOnce(face, text.c_str());
            }
            break;
        }
        case 6: {
            const std::uint32_t seconds = evaluateScriptExpression(nullptr);
            if (!scriptErrorRaised() && window.waitSecondsOrInput != nullptr) {
                window.waitSecondsOrInput(seconds);
            }
            break;
        }
        default:
            break;
    }
}

std::string countMessageText(MessageNumber n, std::uint32_t count) {
    // Must come before the formatting, which runs the script that reads slot 0. The count stays in
    // that slot afterwards, replacing what was there.
    setMessageNumber(count, 0);
    return formatMessage(n, count);
}

}  // namespace qv
