// The game's message reader: the message scripts with access to the world.
//
// Callers store the ids of horses, people and races in typed parameter slots and ask
// messageText(n) for a text, which is the caller's own: the interpreter formats every message
// into one buffer, and no pointer into it leaves the reader, so that two texts fetched in one
// expression, or a text kept while another is fetched, are each whole. The script reads the
// ids and their attributes (names, sexes, prize money ...) through selector bytes, sets slots
// itself, draws random numbers, asks Yes/No questions and drives the dialogue window through
// MessageWindowHooks.
//
// Operand bytes: 2 selector [attribute] | '%' or digit: decimal literal. Selectors:
//   1-40 entity slots (ui/MessageSlots.h), 41 the player, 42-47 integer slots 0-5,
//   100 chance(expr), 101 random(expr), 102 Yes/No in the open window (message number),
//   103 Yes/No in a one-shot window (face expr, message number), 200-206 game values.
// An entity or player selector is followed by an attribute byte; one below 32 is not read
// and the operand is the slot's id (0 for the player).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Format.h"
#include "programme/world/RaceKey.h"
#include "ui/MessageScript.h"
#include "ui/MessageSlots.h"

namespace qv {

// The slots the reader fills before every message: secretary, breeder and owner slot 3 with
// the player's secretary, farm (39) and the player as owner (38), owner slot 4 with the club
// owner (39).
inline constexpr std::uint32_t kPresetSlot = 3;
inline constexpr std::uint32_t kClubOwnerSlot = 4;

// The typed parameter slots: 40 entity ids, kinds one after the other in selector order.
// (The 20 integer slots are the interpreter's.)
struct MessageSlot {
    std::array<std::uint16_t, kEntitySlotCount> entity{};
};

// The interpreter is a private base: what it formats is read through messageText alone.
class GameMessageReader : private MessageScript {
public:
    GameMessageReader();  // names the file MESSAGE.QVL

    using MessageScript::closeMessageFile;
    using MessageScript::isMessageFileOpen;
    using MessageScript::isMessageFileWhole;
    using MessageScript::openMessageFile;
    using MessageScript::openMessageMemory;
    using MessageScript::outputCount;
    using MessageScript::wasMessageMissing;

    // Presets secretary slot 3 (the player's secretary), breeder slot 3 (the player's farm),
    // owner slots 3 (the player) and 4 (the club owner), then formats message n into a text of
    // the caller's own.
    std::string messageText(MessageNumber n);

    // Stores id in slot `slot` of the kind when the slot exists and the id is accepted
    // (0 .. the kind's none value); otherwise nothing changes.
    void setMessageSlot(MessageSlotKind kind, std::uint32_t id, std::uint32_t slot);
    // The id in a slot; the kind's none value for a slot the kind does not have.
    std::uint32_t messageSlot(MessageSlotKind kind, std::uint32_t slot) const;

    void setMessageHorse(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Horse, id, slot); }
    void setMessageStallion(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Stallion, id, slot); }
    void setMessageBroodmare(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Broodmare, id, slot); }
    void setMessageFoal(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Foal, id, slot); }
    void setMessageMemorialHorse(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::MemorialHorse, id, slot); }
    void setMessageJockey(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Jockey, id, slot); }
    void setMessageSecretary(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Secretary, id, slot); }
    void setMessageBreeder(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Breeder, id, slot); }
    void setMessageTrainer(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Trainer, id, slot); }
    void setMessageOwner(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Owner, id, slot); }
    void setMessageFriend(std::uint32_t id, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Friend, id, slot); }
    void setMessageRace(RaceId race, std::uint32_t slot) { setMessageSlot(MessageSlotKind::Race, race.number(), slot); }

    // Integer slots 0-19 (slot 0 also takes a script's R value); a higher slot stores
    // nothing and reads 0.
    void setMessageNumber(std::uint32_t value, std::uint32_t slot) { setIntegerSlot(slot, value); }
    std::uint32_t messageNumber(std::uint32_t slot) const { return integerSlot(slot); }

    // While a trace is set, the number of every message formatted is appended to it (tests
    // follow a conversation by it); null stops tracing.
    void traceMessages(std::vector<MessageNumber>* trace) { trace_ = trace; }

protected:
    void afterMessage() override {}
    void onScriptCommandF() override { messageWindowCommand(); }
    void onScriptCommandM() override { setSlotFromScript(); }
    std::uint32_t readOperand(char* textBuffer) override { return slotOperand(textBuffer); }

private:
    void messageWindowCommand();
    void setSlotFromScript();
    std::uint32_t slotOperand(char* textBuffer);
    std::uint32_t decodeSlotSelector(std::uint32_t selector, char* textBuffer);
    std::uint32_t entityAttribute(MessageSlotKind kind, std::uint32_t id, std::uint32_t code,
                                  char* textBuffer);
    std::uint32_t playerAttribute(std::uint32_t code, char* textBuffer);
    std::uint32_t scriptFunction(ScriptFunction function);

    MessageSlot slots_;
    std::vector<MessageNumber>* trace_ = nullptr;
};

// The one reader of the game, alive for the whole process.
extern GameMessageReader gameMessageReader;

// The calls the rest of the game makes, on the one reader.
inline std::string messageText(MessageNumber n) { return gameMessageReader.messageText(n); }
inline void setMessageHorse(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageHorse(id, slot); }
inline void setMessageStallion(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageStallion(id, slot); }
inline void setMessageBroodmare(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageBroodmare(id, slot); }
inline void setMessageFoal(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageFoal(id, slot); }
inline void setMessageMemorialHorse(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageMemorialHorse(id, slot); }
inline void setMessageJockey(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageJockey(id, slot); }
inline void setMessageSecretary(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageSecretary(id, slot); }
inline void setMessageBreeder(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageBreeder(id, slot); }
inline void setMessageTrainer(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageTrainer(id, slot); }
inline void setMessageOwner(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageOwner(id, slot); }
inline void setMessageFriend(std::uint32_t id, std::uint32_t slot) { gameMessageReader.setMessageFriend(id, slot); }
inline void setMessageRace(RaceId race, std::uint32_t slot) { gameMessageReader.setMessageRace(race, slot); }
inline void setMessageNumber(std::uint32_t value, std::uint32_t slot) { gameMessageReader.setMessageNumber(value, slot); }
inline std::uint32_t messageNumber(std::uint32_t slot) { return gameMessageReader.messageNumber(slot); }

// Message n used as a format (engine/Format.h) for the arguments: the whole text, however long
// the arguments make it (up to a zero byte a conversion may write, which ends it as it ends the
// message's own text).
template <FormatArgument... Args>
std::string formatMessage(MessageNumber n, const Args&... args) {
    struct Sink {
        std::string text;
        bool ended = false;
        static void append(void* context, std::uint8_t byte) {
            Sink& sink = *static_cast<Sink*>(context);
            sink.ended = sink.ended || byte == 0;
            if (!sink.ended) sink.text.push_back(static_cast<char>(byte));
        }
    } sink;
    formatOutput(&Sink::append, &sink, messageText(n).c_str(), args...);
    return std::move(sink.text);
}

// Message n about a number of things: the number stands in integer slot 0, where the script
// tells one from several, and fills the text's conversion where it has one.
std::string countMessageText(MessageNumber n, std::uint32_t count);

}  // namespace qv
