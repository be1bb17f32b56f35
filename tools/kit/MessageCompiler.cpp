/*
 * Compiles message scripts, written as text with commands in braces, into the byte code that the
 * game's message interpreter runs. MessageCompiler::addSection splits a section's lines at the @
 * headers and gives each message its own MessageBuilder, which converts text to CP932 and sends a
 * command through lex, ExpressionParser and a step function that appends bytes. Message numbers
 * met on the way are collected with their source lines, so MessageCompiler::finish must run after
 * the last section: it checks that they exist and lays out one image per section. The free
 * functions at the end run this for a folder and pack the images into an archive. An error makes a
 * step return false, and the first one recorded in a builder or parser is kept.
 */
#include "tools/kit/MessageCompiler.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>
#include <string_view>

#include "platform/Cp932.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/PackWriter.h"
#include "ui/MessageSlots.h"

namespace kit {
namespace {

using MessageBytes = std::vector<std::uint8_t>;

// Bytes of the byte code (see ui/MessageScript.h).
constexpr std::uint8_t kCommand = 1;
// The values 2, 3, 4 and 6 that follow are used inside expressions: kValue comes before a
// selector, the other three before an operator character. A literal number has no such prefix and
// is written as its ASCII digits.
constexpr std::uint8_t kValue = 2;
constexpr std::uint8_t kArithmetic = 3;
constexpr std::uint8_t kComparison = 4;
// Written twice to open a token, so a 5 that ends other data can run together with a token behind
// it. terminate, guardFive, numberBytes and checkTokens deal with this one case.
constexpr std::uint8_t kToken = 5;
constexpr std::uint8_t kLogical = 6;
constexpr std::uint8_t kEscape = 27;
// From here to kElse the values are the third byte of a token, 05 05 k. They overlap the
// expression codes on purpose of position: 4 is a comparison inside an expression but an if after
// 05 05, so a byte can be read only in its context.
constexpr std::uint8_t kIf = 4;
constexpr std::uint8_t kEnd = 5;
constexpr std::uint8_t kOpen = 6;
constexpr std::uint8_t kClose = 7;
constexpr std::uint8_t kElse = 8;
// A selector that names nothing reads as 0 and reads no further byte: "+ 0" written with it
// ends an expression cleanly before bytes that would otherwise continue its last operand.
constexpr std::uint8_t kZeroSelector = 48;

// A name as scripts spell it and the single byte it becomes. The same struct serves attributes,
// where the byte follows a selector, and game values, where the byte is the selector itself.
struct AttributeName {
    const char* name;
    std::uint8_t code;
};

// The words of the twelve kinds, in MessageSlotKind order, and their attribute names.
struct KindSyntax {
    const char* word;
    bool baseHorse;  // also has the base-horse attributes
    std::vector<AttributeName> attributes;
};

// The position in this list is also the index into qv::kMessageSlotKinds, so a kind added, removed
// or moved here must change there too. Attribute codes are local to a kind: "male" is 111 for a
// horse but 100 for a foal. "name" must stay in each table, because the shorthand {horse 0} falls
// back to it.
const std::vector<KindSyntax>& kindSyntax() {
    static const std::vector<KindSyntax> kinds = {
        {"horse", true,
         {{"classEarnings", 100}, {"prize", 101}, {"growth", 102}, {"originClass", 103},
          {"status", 104}, {"class", 105}, {"condition", 106}, {"conditionFalling", 107},
          {"weight", 108}, {"idealWeight", 109}, {"vitality", 110}, {"male", 111},
          {"female", 112}, {"jockey", 113}, {"abroad", 114}, {"oceania", 115},
          {"localTrack", 116}, {"fatigue", 117}, {"region", 118}, {"players", 119},
          {"club", 120}, {"others", 121}, {"resting", 122}, {"foreignBred", 123},
          {"name", 200}, {"line", 201}, {"regionName", 202}}},
        {"stallion", true,
         {{"fee", 100}, {"progenyEarnings", 101}, {"origin", 102}, {"name", 200}, {"line", 201},
          {"win1", 202}, {"win2", 203}, {"win3", 204}, {"win4", 205}}},
        {"mare", true, {{"price", 100}, {"origin", 101}, {"name", 200}, {"line", 201}}},
        {"foal", true,
         {{"male", 100}, {"female", 101}, {"price", 102}, {"origin", 103}, {"players", 104},
          {"age", 105}, {"name", 200}, {"provisional", 201}, {"line", 202}}},
        {"memorial", false,
         {{"starts", 100}, {"wins", 101}, {"hasTitle", 102}, {"titleNumber", 103},
          {"name", 200}, {"title", 201}}},
        {"jockey", false,
         {{"regionGroup", 100}, {"male", 101}, {"female", 102}, {"age", 103}, {"id", 104},
          {"valid", 105}, {"face", 106}, {"wins", 107}, {"g1Wins", 108}, {"friendship", 109},
          {"skill1", 110}, {"skill2", 111}, {"skill3", 112}, {"front", 113}, {"middle", 114},
          {"rear", 115}, {"talent1", 116}, {"talent2", 117}, {"talent3", 118},
          {"talent4", 119}, {"talent5", 120}, {"retired", 121}, {"family", 200},
          {"given", 201}, {"name", 202}}},
        {"secretary", false,
         {{"flag", 100}, {"id", 101}, {"valid", 102}, {"portrait", 103}, {"family", 200},
          {"given", 201}, {"name", 202}}},
        {"farm", false,
         {{"male", 100}, {"female", 101}, {"size", 102}, {"id", 103}, {"valid", 104},
          {"face", 105}, {"rating", 106}, {"family", 200}, {"given", 201}, {"manager", 202},
          {"name", 203}}},
        {"trainer", false,
         {{"regionGroup", 100}, {"specialty", 101}, {"male", 102}, {"female", 103},
          {"stableJockey", 104}, {"id", 105}, {"valid", 106}, {"face", 107}, {"trust", 108},
          {"family", 200}, {"given", 201}, {"name", 202}}},
        {"owner", false,
         {{"region", 100}, {"male", 101}, {"female", 102}, {"id", 103}, {"valid", 104},
          {"face", 105}, {"g1Wins", 106}, {"prize", 107}, {"friendship", 108},
          {"clubFriend", 109}, {"company", 110}, {"fame", 111}, {"family", 200},
          {"given", 201}, {"person", 202}, {"name", 203}}},
        {"friend", false,
         {{"flagClear", 100}, {"flagSet", 101}, {"id", 102}, {"valid", 103}, {"face", 104},
          {"stage", 105}, {"family", 200}, {"given", 201}, {"name", 202}}},
        {"race", false,
         {{"ageCondition", 100}, {"surface", 101}, {"distance", 102}, {"grade", 103},
          {"homeOrLocal", 104}, {"abroad", 105}, {"name", 200}, {"short", 201}}},
    };
    return kinds;
}

// Shared by the kinds whose baseHorse is true. Codes 150 to 168 and their names do not occur in
// those kinds' own tables, which keeps a lookup through both tables unambiguous.
const std::vector<AttributeName> kBaseHorseAttributes = {
    {"baseAge", 150},    {"coat", 151},        {"ability", 152},      {"speed", 153},       {"stamina", 154},
    {"earlySpeed", 155}, {"vitalityCap", 156}, {"growthType", 157},   {"temperament", 158}, {"heavyGoing", 159},
    {"dirt", 160},       {"turf", 161},        {"faceMarking", 162},  {"lineNumber", 163},  {"grit", 164},
    {"travel", 165},     {"finishKick", 166},  {"runningStyle", 167}, {"flag", 168},
};

const std::vector<AttributeName> kPlayerAttributes = {
    {"money", 100}, {"fame", 111}, {"address", 200}, {"family", 201}, {"given", 202},
    {"name", 203},
};

// These take no slot and no attribute: "year" compiles to two bytes, kValue and the selector.
const std::vector<AttributeName> kGameValues = {
    {"year", qv::selectorByte(qv::GameValue::Year)},
    {"month", qv::selectorByte(qv::GameValue::Month)},
    {"week", qv::selectorByte(qv::GameValue::Week)},
    {"phase", qv::selectorByte(qv::GameValue::Phase)},
    {"yearCounter", qv::selectorByte(qv::GameValue::YearCounter)},
    {"birthMonth", qv::selectorByte(qv::GameValue::BirthMonth)},
    {"birthDay", qv::selectorByte(qv::GameValue::BirthDay)},
};

// The match is exact and case-sensitive, and the first entry of that name wins. An unknown name
// gives nullopt, which lets callers try another table or a numeric code.
std::optional<std::uint8_t> findAttribute(const std::vector<AttributeName>& table,
                                          std::string_view name) {
    for (const AttributeName& a : table) {
        if (name == a.name) return a.code;
    }
    return std::nullopt;
}

// An attribute of a kind: a name of its table (or of the base-horse table) or a code 32-255.
std::optional<std::uint8_t> kindAttribute(std::size_t kind, std::string_view name) {
    // The index is not checked, so it must come from a position in kindSyntax(). Only names are
    // resolved here; when this returns nullopt, operand tries the text as a numeric code through
    // numericAttribute.
    const KindSyntax& syntax = kindSyntax()[kind];
    if (auto code = findAttribute(syntax.attributes, name)) return code;
    if (syntax.baseHorse) {
        if (auto code = findAttribute(kBaseHorseAttributes, name)) return code;
    }
    return std::nullopt;
}

// Accepts decimal digits only, without sign or blanks, and leaves value untouched on failure. The
// limit is inclusive.
bool parseNumber(std::string_view text, std::uint32_t& value, std::uint64_t limit = 0xFFFFFFFFu) {
    // Ten characters are enough for 4294967295 and keep the 64-bit sum from overflowing;
    // 4294967296 also has ten but is stopped by the limit below. Leading zeros count towards the
    // ten.
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > limit) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// Blanks at either end of a source line are lost here, so a script that needs one there has to
// write {sp}.
std::string trimMessageText(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    // A carriage return is dropped at the end only, where a CRLF line leaves it. Elsewhere it
    // stays and is later refused as a control character.
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' ||
                            text[last - 1] == '\r')) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

// --- Lexer of the words inside braces --------------------------------------------------

enum class Lex { End, Number, Name, Symbol };

// For a Symbol the text may be two characters long, as in ">="; for End it is empty.
struct LexToken {
    Lex kind = Lex::End;
    std::string text;
};

// On success the list ends with an End token, which ExpressionParser relies on to stop. On a bad
// character the list comes back empty and problem is set, so the caller must look at problem
// before it touches the first token. For example "if N0 >= 3" gives Name, Name, Symbol, Number,
// End.
std::vector<LexToken> lex(std::string_view text, std::string& problem) {
    std::vector<LexToken> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number stops at the first non-digit, so "12abc" becomes the number 12 and the name
            // abc.
            std::size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            out.push_back({Lex::Number, std::string(text.substr(i, j - i))});
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t j = i;
            // Digits and dots belong to a name once it has begun: "horse0.weight" is one token,
            // while "horse 0 weight", the shorthand form, is three.
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) ||
                                       text[j] == '_' || text[j] == '.')) {
                ++j;
            }
            out.push_back({Lex::Name, std::string(text.substr(i, j - i))});
            i = j;
        } else {
            static const char* const kTwo[] = {"==", "!=", "<=", ">="};
            std::string symbol(1, c);
            // A two-character operator replaces the single one, and the index then advances by the
            // symbol's length. At the last character substr gives just one character, which
            // matches none of the pairs.
            for (const char* two : kTwo) {
                if (text.substr(i, 2) == two) symbol = two;
            }
            if (std::string_view("+-*/%=<>!&|(),").find(c) == std::string_view::npos) {
                problem = std::string("unexpected character '") + c + "'";
                return {};
            }
            out.push_back({Lex::Symbol, symbol});
            i += symbol.size();
        }
    }
    out.push_back({Lex::End, ""});
    return out;
}

// --- Expressions -----------------------------------------------------------------------

// What the last operand of an expression leaves for the bytes after it: a literal goes on
// reading digits, a bare entity or player selector reads the next byte as its attribute.
enum class Tail { Other, Literal, Bare };

// A compiled piece of an expression, kept apart from the message until it is complete. The two
// fields after the bytes describe only its right-hand end, so joining two pieces takes both from
// the right one.
struct Emitted {
    MessageBytes bytes;
    Tail tail = Tail::Other;
    bool absorbs = false;  // ends in chance(...) or random(...), whose argument would take
                           // an arithmetic operator that follows
};

// A recursive-descent parser in four levels: condition, comparison, expression, operand. It writes
// operators and operands in source order, with no precedence inside a level and no grouping
// parentheses; "(" is accepted only after a function name. The token list and the reference list
// are held by reference and must outlive the parser, and the tokens must end with End.
class ExpressionParser {
public:
    ExpressionParser(const std::vector<LexToken>& tokens, std::size_t at,
                     std::vector<std::uint32_t>& references)
        : tokens_(tokens), at_(at), references_(references) {}

    const LexToken& peek() const { return tokens_[at_]; }
    // The position never passes the final End token, so peek stays valid however often a failing
    // parse calls take.
    const LexToken& take() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
    bool atSymbol(const char* s) const { return peek().kind == Lex::Symbol && peek().text == s; }
    bool atEnd() const { return peek().kind == Lex::End; }
    const std::string& problem() const { return problem_; }
    bool failed() const { return !problem_.empty(); }

    // Keeps the first problem, since later ones tend to be consequences of it, and returns false
    // so that a caller can fail in one statement.
    bool fail(const std::string& text) {
        if (problem_.empty()) problem_ = text;
        return false;
    }

    // A message number: 0-51999.
    bool messageNumber(std::uint32_t& number) {
        const LexToken& t = take();
        if (t.kind != Lex::Number || !parseNumber(t.text, number, kLastMessageNumber)) {
            return fail("a message number 0-51999 was expected");
        }
        // Recorded even though the message may be defined in a section not yet compiled;
        // MessageCompiler::finish looks it up once all sections are in.
        references_.push_back(number);
        return true;
    }

    // Reads operands joined by arithmetic operators and writes them flat. "12 + 3" becomes the
    // bytes 49 50 3 43 51: the digits 1 and 2, kArithmetic, the plus sign, the digit 3.
    bool expression(Emitted& out) {
        if (!operand(out)) return false;
        while (peek().kind == Lex::Symbol && std::string_view("+-*/%").find(peek().text) !=
                                                 std::string_view::npos &&
               peek().text.size() == 1) {
            // A call has no closing byte. "chance(50) + 1" would be written as chance, 50, +, 1
            // and so read as chance(51), whereas "1 + chance(50)" has nothing after it to absorb.
            if (out.absorbs) {
                return fail("an operator after chance(...) or random(...) would join its "
                            "argument: put the call last");
            }
            const char op = take().text[0];
            Emitted right;
            if (!operand(right)) return false;
            out.bytes.push_back(kArithmetic);
            out.bytes.push_back(static_cast<std::uint8_t>(op));
            out.bytes.insert(out.bytes.end(), right.bytes.begin(), right.bytes.end());
            out.tail = right.tail;
            out.absorbs = right.absorbs;
        }
        return true;
    }

    // Takes at most one comparison operator. In "N0 = 1 = 2" the second "=" stays unread, and
    // expressionCommand reports it as unexpected.
    bool comparison(Emitted& out) {
        if (!expression(out)) return false;
        // The byte code has one character per operator, so "<=" is written as an opening brace and
        // ">=" as a closing one, while "=" and "==" mean the same.
        static const std::pair<const char*, char> kOps[] = {
            {"=", '='}, {"==", '='}, {"!=", '!'}, {"<", '<'}, {">", '>'}, {"<=", '{'}, {">=", '}'},
        };
        for (const auto& [text, code] : kOps) {
            if (!atSymbol(text)) continue;
            take();
            guardFive(out.bytes);
            Emitted right;
            if (!expression(right)) return false;
            out.bytes.push_back(kComparison);
            out.bytes.push_back(static_cast<std::uint8_t>(code));
            out.bytes.insert(out.bytes.end(), right.bytes.begin(), right.bytes.end());
            out.tail = right.tail;
            out.absorbs = right.absorbs;
            break;
        }
        return true;
    }

    // "&" and "|" have equal rank here and are written in source order. Each side is a comparison
    // or a plain expression used as a truth value.
    bool condition(Emitted& out) {
        if (!comparison(out)) return false;
        while (atSymbol("&") || atSymbol("|")) {
            const char op = take().text[0];
            guardFive(out.bytes);
            Emitted right;
            if (!comparison(right)) return false;
            out.bytes.push_back(kLogical);
            out.bytes.push_back(static_cast<std::uint8_t>(op));
            out.bytes.insert(out.bytes.end(), right.bytes.begin(), right.bytes.end());
            out.tail = right.tail;
            out.absorbs = right.absorbs;
        }
        return true;
    }

    // Ends an expression so that the bytes after it cannot be read as part of it: raw when
    // ordinary byte code or a message number follows (not an operator or a token).
    static void terminate(Emitted& e, bool raw) {
        // Text may follow a raw expression: after a literal 50 the text "7" would make it 507, so
        // the bytes 3 43 2 48 are put between them. A last byte 5 is covered in both modes; it
        // comes, for example, from ask(1300), whose number is written as 20 and 5.
        if ((raw && e.tail != Tail::Other) || (!e.bytes.empty() && e.bytes.back() == kToken)) {
            e.bytes.insert(e.bytes.end(), {kArithmetic, '+', kValue, kZeroSelector});
            e.tail = Tail::Other;
        }
    }

private:
    // A byte 5 right before the code of a comparison or logical operator is harmless, but one
    // right before a token would be read as the start of that token by the block skips.
    static void guardFive(MessageBytes& bytes) {
        // Same filler as in terminate, but applied between two operands. The tail needs no update
        // because the caller replaces it with that of the right side.
        if (!bytes.empty() && bytes.back() == kToken) {
            bytes.insert(bytes.end(), {kArithmetic, '+', kValue, kZeroSelector});
        }
    }

    // Reads one value and replaces whatever out held. The order of the tests matters: numbers
    // first, then a name before "(", integer slots, game values, the player and at last the entity
    // kinds. Apart from literals, a value begins with kValue and a selector, and an attribute adds
    // one more byte.
    bool operand(Emitted& out) {
        out = Emitted{};
        const LexToken t = take();
        if (t.kind == Lex::Number) {
            std::uint32_t value = 0;
            if (!parseNumber(t.text, value)) return fail("'" + t.text + "' is not a 32-bit number");
            const std::string digits = std::to_string(value);  // no leading 0: that is octal
            out.bytes.assign(digits.begin(), digits.end());
            out.tail = Tail::Literal;
            return true;
        }
        if (t.kind != Lex::Name) {
            return fail(t.kind == Lex::End ? "a value is missing"
                                           : "'" + t.text + "' cannot start a value");
        }
        // The parenthesis decides, before the name is looked at, so an unknown name there is
        // reported as a function and not as a value.
        if (atSymbol("(")) return function(t.text, out);

        const std::string& name = t.text;
        // The split is at the first dot; anything behind it, further dots included, is the
        // attribute. "horse0." has an empty attribute and is refused, unlike "horse0", which is a
        // bare selector.
        const std::size_t dot = name.find('.');
        const std::string head = name.substr(0, dot);
        const std::string attribute = dot == std::string::npos ? "" : name.substr(dot + 1);

        // A name of two or more characters that starts with a capital N and has no dot is taken as
        // an integer slot, so no other dotless value may begin with that letter.
        if (head.size() >= 2 && head[0] == 'N' && dot == std::string::npos) {
            std::uint32_t slot = 0;
            // The limit 19 separates two messages: N6 to N19 are slots but out of reach for
            // scripts and fail in the next check, while N20 or "Nx" is no slot at all.
            if (!parseNumber(head.substr(1), slot, 19)) return fail("no integer slot '" + head + "'");
            if (slot > 5) {
                return fail("'" + head + "': scripts reach integer slots N0-N5 only");
            }
            out.bytes = {kValue, static_cast<std::uint8_t>(qv::kFirstIntegerSelector + slot)};
            return true;
        }
        // Looks up the whole name, not the head, so "year.something" does not match and ends as an
        // unknown value.
        if (auto code = findAttribute(kGameValues, name)) {
            out.bytes = {kValue, *code};
            return true;
        }
        if (head == "player") {
            out.bytes = {kValue, qv::kPlayerSelector};
            if (dot == std::string::npos) {
                out.tail = Tail::Bare;
                return true;
            }
            std::optional<std::uint8_t> code = findAttribute(kPlayerAttributes, attribute);
            // Names come first, then a plain number as the code itself, so "player.150" works
            // although no name has that code.
            if (!code && !numericAttribute(attribute, code)) {
                return fail("the player has no attribute '" + attribute + "'");
            }
            out.bytes.push_back(*code);
            return true;
        }
        // kindN[.attribute]
        std::size_t digitsAt = head.size();
        // Walks back over the digits at the end of the head: "horse12" gives the word "horse" and
        // slot 12. With no digits digitsAt stays at the end, and the check below reports the valid
        // slots.
        while (digitsAt > 0 && std::isdigit(static_cast<unsigned char>(head[digitsAt - 1]))) {
            --digitsAt;
        }
        const std::string word = head.substr(0, digitsAt);
        const auto& kinds = kindSyntax();
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            if (word != kinds[k].word) continue;
            const qv::MessageSlotKindInfo& info = qv::kMessageSlotKinds[k];
            std::uint32_t slot = 0;
            if (digitsAt == head.size() || !parseNumber(head.substr(digitsAt), slot, 255) ||
                slot >= info.slots) {
                return fail("'" + head + "': " + word + " slots are " + word + "0-" + word +
                            std::to_string(info.slots - 1));
            }
            // Slots of a kind have consecutive selectors, so the slot is simply added to the
            // kind's first one. The slot check above must come first, or the sum could name a slot
            // of another kind.
            out.bytes = {kValue, static_cast<std::uint8_t>(info.firstSelector + slot)};
            if (dot == std::string::npos) {
                out.tail = Tail::Bare;
                return true;
            }
            std::optional<std::uint8_t> code = kindAttribute(k, attribute);
            if (!code && !numericAttribute(attribute, code)) {
                return fail("a " + word + " has no attribute '" + attribute + "'");
            }
            out.bytes.push_back(*code);
            return true;
        }
        return fail("unknown value '" + name + "'");
    }

    // Codes below 32 are refused, which keeps an attribute byte apart from the small codes of
    // expressions and tokens and from the escape byte 27. On failure code is left as it was.
    bool numericAttribute(const std::string& text, std::optional<std::uint8_t>& code) {
        std::uint32_t value = 0;
        if (!parseNumber(text, value, 255) || value < 32) return false;
        code = static_cast<std::uint8_t>(value);
        return true;
    }

    // Called with the parser on "(". The argument bytes follow the function's selector directly,
    // and the closing ")" is checked in the source but leaves no byte.
    bool function(const std::string& name, Emitted& out) {
        take();  // (
        if (name == "chance" || name == "random") {
            Emitted argument;
            if (!expression(argument)) return false;
            out.bytes = {kValue,
                         qv::selectorByte(name == "chance" ? qv::ScriptFunction::Chance : qv::ScriptFunction::Random)};
            out.bytes.insert(out.bytes.end(), argument.bytes.begin(), argument.bytes.end());
            out.tail = argument.tail;
            out.absorbs = true;
        } else if (name == "ask") {
            std::uint32_t number = 0;
            if (!messageNumber(number)) return false;
            // The number is two bytes, low byte first: 1300 is 5 * 256 + 20 and becomes 20 5.
            // Their length is fixed, so the tail stays Other.
            out.bytes = {kValue, qv::selectorByte(qv::ScriptFunction::Ask), static_cast<std::uint8_t>(number & 0xFF),
                         static_cast<std::uint8_t>(number >> 8)};
        } else if (name == "askOnce") {
            // The face may be any expression, so its end has to be made definite before the
            // message number; faceThenNumber does that and appends the number.
            Emitted face;
            if (!expression(face)) return false;
            if (!atSymbol(",")) return fail("askOnce(face, message) needs a comma");
            take();
            std::uint32_t number = 0;
            if (!messageNumber(number)) return false;
            if (!faceThenNumber(face, number)) return false;
            out.bytes = {kValue, qv::selectorByte(qv::ScriptFunction::AskOnce)};
            out.bytes.insert(out.bytes.end(), face.bytes.begin(), face.bytes.end());
        } else {
            return fail("unknown function '" + name + "'");
        }
        if (!atSymbol(")")) return fail("')' expected after the arguments of " + name);
        take();
        return true;
    }

public:
    // A face expression followed by the two bytes of a message number: the expression reads
    // on while an arithmetic code follows, so the number's low byte must not be 3.
    bool faceThenNumber(Emitted& face, std::uint32_t number) {
        // The filler of terminate cannot help here, because an operator byte after it would still
        // continue the expression. This rules out 3, 259, 515 and every other number of the form
        // 256 * n + 3.
        if ((number & 0xFF) == kArithmetic) {
            return fail("message " + std::to_string(number) +
                        " cannot follow a face: its low byte (3) reads as an operator");
        }
        terminate(face, true);
        face.bytes.push_back(static_cast<std::uint8_t>(number & 0xFF));
        face.bytes.push_back(static_cast<std::uint8_t>(number >> 8));
        return true;
    }

private:
    const std::vector<LexToken>& tokens_;
    std::size_t at_;
    std::vector<std::uint32_t>& references_;
    std::string problem_;
};

// --- One message -----------------------------------------------------------------------

class MessageBuilder {
public:
    // One builder serves one message. The header line is kept for errors that concern the message
    // as a whole and cannot be tied to a line inside it.
    MessageBuilder(std::string file, std::uint32_t headerLine)
        : file_(std::move(file)), headerLine_(headerLine) {}

    // Call once per source line in order, then finish once. The code is complete only after finish
    // has returned true, since finish adds the closing token.
    bool addLine(const std::string& line, std::uint32_t lineNumber);
    bool finish();

    const MessageBytes& code() const { return code_; }
    const std::vector<std::uint32_t>& references() const { return references_; }
    // Runs parallel to references(): the entry at the same index is the line on which that number
    // was written.
    const std::vector<std::uint32_t>& referenceLines() const { return referenceLines_; }
    const std::string& error() const { return error_; }

private:
    enum class BlockKind { If, Select };
    // One open {if} or {select}. The blocks form a stack, and {elseif}, {else}, {or} and {end} act
    // on the innermost one only. The line is where the block was opened, for the error about a
    // missing {end}.
    struct Block {
        BlockKind kind;
        std::uint32_t line;
        std::uint32_t closes = 1;  // CLOSE tokens its end writes (one per elseif more)
        bool hasElse = false;
        bool ended = false;        // a select whose choices have all ended the message
    };

    bool fail(std::uint32_t line, const std::string& text) {
        if (error_.empty()) error_ = file_ + ":" + std::to_string(line) + ": " + text;
        return false;
    }
    // Tokens must be written through here: the start offset recorded for checkTokens is what tells
    // a real token from a chance run of the same bytes. The offsets stay valid because code_ only
    // ever grows at its end.
    void token(std::uint8_t k) {
        tokenStarts_.insert(code_.size());
        code_.insert(code_.end(), {kToken, kToken, k});
    }
    void bytes(const MessageBytes& b) { code_.insert(code_.end(), b.begin(), b.end()); }
    // A message number written into ordinary byte code; a high byte 5 is followed by a byte
    // the interpreter ignores, so that it cannot join a token after it.
    void numberBytes(std::uint32_t number) {
        code_.push_back(static_cast<std::uint8_t>(number & 0xFF));
        code_.push_back(static_cast<std::uint8_t>(number >> 8));
        if ((number >> 8) == kToken) code_.push_back(0);
    }
    // Looks at the innermost open block, or at dead_ when none is open. {end} of a select sets the
    // mark, and {else} or {elseif} clears it because a new branch begins.
    bool reachable(std::uint32_t line) {
        if (blocks_.empty() ? dead_ : blocks_.back().ended) {
            return fail(line, "nothing can follow a {select} block: each of its choices ends "
                              "the message");
        }
        return true;
    }
    bool text(std::string_view utf8, std::uint32_t line);
    bool command(const std::string& inside, std::uint32_t line);

    // A command as its steps read it: its tokens (the name first, the end token last), its name
    // and its line.
    struct CommandWords {
        // The size counts the name and the End token, so {end} has 2 tokens and {call 12} has 3.
        // Both references point into locals of command and are valid only while a step runs.
        const std::vector<LexToken>& tokens;
        const std::string& name;
        std::uint32_t line;
    };
    using CommandStep = bool (MessageBuilder::*)(const CommandWords& c);
    struct MessageCommandRow {
        const char* name;
        bool mayFollowSelect;  // block structure: may stand after a select's end
        CommandStep step;
    };
    bool noArguments(const CommandWords& c);
    // The references the command wrote belong to its line.
    bool referencesOn(std::uint32_t line);
    bool ifCommand(const CommandWords& c);
    bool elseCommand(const CommandWords& c);
    bool orCommand(const CommandWords& c);
    bool endCommand(const CommandWords& c);
    bool colorCommand(const CommandWords& c);
    bool valueCommand(const CommandWords& c);
    bool setCommand(const CommandWords& c);
    bool referenceCommand(const CommandWords& c);
    bool onceCommand(const CommandWords& c);
    bool shorthandCommand(const CommandWords& c);
    bool expressionCommand(const std::vector<LexToken>& tokens, std::size_t at, std::uint32_t line,
                           Emitted& out, bool asCondition);
    bool checkTokens();

    std::string file_;
    std::uint32_t headerLine_;
    MessageBytes code_;
    std::set<std::size_t> tokenStarts_;
    std::vector<Block> blocks_;
    bool dead_ = false;  // a select at the top level has ended the message
    std::vector<std::uint32_t> references_;
    std::vector<std::uint32_t> referenceLines_;
    std::string error_;
};

// Collects plain characters and hands them over in runs, compiling a command as soon as it is met.
// "a{{b{n}c" becomes the text "a{b", the command n and the text "c". Nothing is added at the end
// of a line, so source lines join directly unless a script writes {n}.
bool MessageBuilder::addLine(const std::string& line, std::uint32_t lineNumber) {
    std::size_t i = 0;
    std::string plain;
    const auto flush = [&]() {
        if (plain.empty()) return true;
        const bool ok = text(plain, lineNumber);
        plain.clear();
        return ok;
    };
    while (i < line.size()) {
        const char c = line[i];
        // The doubled braces must be tested before the single ones, or "{{" would be taken for the
        // start of a command. "{{n}}" therefore gives the text "{n}".
        if (c == '{' && i + 1 < line.size() && line[i + 1] == '{') {
            plain += '{';
            i += 2;
        } else if (c == '}' && i + 1 < line.size() && line[i + 1] == '}') {
            plain += '}';
            i += 2;
        } else if (c == '{') {
            const std::size_t close = line.find('}', i);
            if (close == std::string::npos) return fail(lineNumber, "a { without its } on this line");
            // The text before the command has to reach the byte code first, otherwise the order of
            // the message would change.
            if (!flush()) return false;
            if (!command(line.substr(i + 1, close - i - 1), lineNumber)) return false;
            i = close + 1;
        } else if (c == '}') {
            return fail(lineNumber, "a lone }: write }} for the character");
        } else {
            plain += c;
            ++i;
        }
    }
    return flush();
}

bool MessageBuilder::text(std::string_view utf8, std::uint32_t line) {
    if (!reachable(line)) return false;
    for (char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 32 are where the commands, tokens and layout codes live, so raw ones in the
        // text would be read as code. The trail bytes of CP932 start at 64, so converted text
        // cannot bring such a byte back in.
        if (b < 32 || b == 127) {
            return fail(line, "a control character in the text: write {n} or {tab}");
        }
    }
    std::string cp932;
    if (!plat::utf8ToCp932(utf8, cp932)) {
        return fail(line, "a character that CP932 cannot hold (or bytes that are not UTF-8)");
    }
    code_.insert(code_.end(), cp932.begin(), cp932.end());
    return true;
}

// Starts at token index at and requires the expression to use up the tokens to the End. Numbers
// from ask and askOnce go straight into references_, so the calling command has to end with
// referencesOn.
bool MessageBuilder::expressionCommand(const std::vector<LexToken>& tokens, std::size_t at,
                                       std::uint32_t line, Emitted& out, bool asCondition) {
    ExpressionParser parser(tokens, at, references_);
    const bool ok = asCondition ? parser.condition(out) : parser.expression(out);
    if (!ok) return fail(line, parser.problem());
    if (!parser.atEnd()) return fail(line, "unexpected '" + parser.peek().text + "'");
    return true;
}

// Compiles the inside of one pair of braces. The name is looked up in the table of steps, then
// among the fixed byte sequences, and finally as a shorthand, which comes back here as a print
// command.
bool MessageBuilder::command(const std::string& inside, std::uint32_t line) {
    std::string problem;
    const std::vector<LexToken> tokens = lex(inside, problem);
    if (!problem.empty()) return fail(line, problem);
    // Also catches {}, where lex returns nothing but the End token.
    if (tokens.front().kind != Lex::Name) return fail(line, "{" + inside + "}: a command name is missing");
    const CommandWords c{tokens, tokens.front().text, line};

    // The commands by name. Only the block structure may follow a select's end: nothing else
    // could ever run there.
    // clang-format off
    static constexpr MessageCommandRow kCommands[] = {
        {"if", false, &MessageBuilder::ifCommand},
        {"elseif", true, &MessageBuilder::ifCommand},
        {"else", true, &MessageBuilder::elseCommand},
        {"or", true, &MessageBuilder::orCommand},
        {"end", true, &MessageBuilder::endCommand},
        {"color", false, &MessageBuilder::colorCommand},
        {"print", false, &MessageBuilder::valueCommand},
        {"return", false, &MessageBuilder::valueCommand},
        {"select", false, &MessageBuilder::valueCommand},
        {"window", false, &MessageBuilder::valueCommand},
        {"wait", false, &MessageBuilder::valueCommand},
        {"set", false, &MessageBuilder::setCommand},
        {"call", false, &MessageBuilder::referenceCommand},
        {"jump", false, &MessageBuilder::referenceCommand},
        {"say", false, &MessageBuilder::referenceCommand},
        {"once", false, &MessageBuilder::onceCommand},
    };
    // clang-format on
    for (const MessageCommandRow& row : kCommands) {
        if (c.name != row.name) continue;
        if (!row.mayFollowSelect && !reachable(line)) return false;
        return (this->*row.step)(c);
    }
    // The rows above do this check according to their flag; fixed commands and shorthands write
    // output without exception, so they share this one.
    if (!reachable(line)) return false;
    // Layout and escapes: fixed bytes.
    static const std::pair<const char*, MessageBytes> kFixedCommands[] = {
        {"n", {10}},
        {"tab", {9}},
        {"sp", {' '}},
        {"pause", {kEscape, 'V'}},
        {"click", {kEscape, 'W'}},
        {"katakana", {kEscape, 'K'}},
        {"halfkana", {kEscape, 'k'}},
        {"hiragana", {kEscape, 'H'}},
        {"close", {kCommand, 'F', 2}},
        {"clear", {kCommand, 'F', 4}},
    };
    for (const auto& [word, code] : kFixedCommands) {
        if (c.name != word) continue;
        if (!noArguments(c)) return false;
        bytes(code);
        return true;
    }
    return shorthandCommand(c);
}

bool MessageBuilder::noArguments(const CommandWords& c) {
    if (c.tokens.size() != 2) return fail(c.line, "{" + c.name + "} takes nothing more");
    return true;
}

bool MessageBuilder::referencesOn(std::uint32_t line) {
    // resize fills only the new entries. With two references known and one added by the current
    // command, just the third gets this line. A step that adds references must call this before
    // the next command, or they would be given that command's line.
    referenceLines_.resize(references_.size(), line);
    return true;
}

// {if condition} and {elseif condition}.
bool MessageBuilder::ifCommand(const CommandWords& c) {
    // "{if a}x{elseif b}y{end}" is written as IF a OPEN x CLOSE ELSE OPEN IF b OPEN y CLOSE CLOSE.
    // The elseif is a nested if, so one more CLOSE is due at the end, which closes counts.
    const bool elseif = c.name == "elseif";
    if (elseif) {
        if (blocks_.empty() || blocks_.back().kind != BlockKind::If) {
            return fail(c.line, "{elseif} outside an {if} block");
        }
        if (blocks_.back().hasElse) return fail(c.line, "{elseif} after {else}");
    }
    Emitted condition;
    if (c.tokens.size() == 2) return fail(c.line, "{" + c.name + "} needs a condition");
    if (!expressionCommand(c.tokens, 1, c.line, condition, true)) return false;
    // An OPEN token follows, so a literal or bare ending may stay as it is; only a last byte 5
    // gets the filler.
    ExpressionParser::terminate(condition, false);
    if (elseif) {
        // An else block holding the next if: CLOSE ELSE OPEN reads as one ELSE.
        token(kClose);
        token(kElse);
        token(kOpen);
        blocks_.back().closes += 1;
        blocks_.back().ended = false;
    } else {
        blocks_.push_back({BlockKind::If, c.line});
    }
    token(kIf);
    bytes(condition.bytes);
    token(kOpen);
    return referencesOn(c.line);
}

bool MessageBuilder::elseCommand(const CommandWords& c) {
    if (!noArguments(c)) return false;
    if (blocks_.empty() || blocks_.back().kind != BlockKind::If) {
        return fail(c.line, "{else} outside an {if} block");
    }
    if (blocks_.back().hasElse) return fail(c.line, "a second {else} in one {if} block");
    // Bars a later {elseif} or second {else}. closes does not change: the CLOSE written here ends
    // the branch before, and the new OPEN takes over its place for {end}.
    blocks_.back().hasElse = true;
    blocks_.back().ended = false;
    token(kClose);
    token(kElse);
    token(kOpen);
    return true;
}

// {or}: the next choice of a select.
bool MessageBuilder::orCommand(const CommandWords& c) {
    if (!noArguments(c)) return false;
    // The innermost block must be the select itself, so an {if} opened within a choice has to be
    // ended before the next {or}.
    if (blocks_.empty() || blocks_.back().kind != BlockKind::Select) {
        return fail(c.line, "{or} outside a {select} block");
    }
    // Choices are separated by END tokens. "{select N0}A{or}B{end}" writes A END B END after the
    // select command, and finish adds one more END behind them.
    token(kEnd);
    return true;
}

bool MessageBuilder::endCommand(const CommandWords& c) {
    if (!noArguments(c)) return false;
    if (blocks_.empty()) return fail(c.line, "{end} without an open {if} or {select}");
    // Copied, not referenced, because the next line removes the block from the stack while its
    // kind and closes are still needed.
    const Block block = blocks_.back();
    blocks_.pop_back();
    if (block.kind == BlockKind::If) {
        for (std::uint32_t i = 0; i < block.closes; ++i) token(kClose);
    } else {
        token(kEnd);
        // The choices end the message; what follows in the enclosing block is dead.
        if (!blocks_.empty()) {
            blocks_.back().ended = true;
        } else {
            dead_ = true;
        }
    }
    return true;
}

// {color X}: the text colour of the palette's entry X.
bool MessageBuilder::colorCommand(const CommandWords& c) {
    const std::vector<LexToken>& tokens = c.tokens;
    // The digit may come as a Number ("7") or a Name ("a"), so its text is tested and not its
    // kind. Lower case is accepted and written in upper case: {color a} gives 27, C, A.
    if (tokens.size() != 3 || tokens[1].text.size() != 1 ||
        !std::isxdigit(static_cast<unsigned char>(tokens[1].text[0]))) {
        return fail(c.line, "{color X} takes one hexadecimal digit 0-F");
    }
    bytes({kEscape, 'C', static_cast<std::uint8_t>(std::toupper(tokens[1].text[0]))});
    return true;
}

// {print value}, {return value}, {select value}, {window value} and {wait value}.
bool MessageBuilder::valueCommand(const CommandWords& c) {
    const std::string& name = c.name;
    if (c.tokens.size() == 2) return fail(c.line, "{" + name + "} needs a value");
    Emitted value;
    if (!expressionCommand(c.tokens, 1, c.line, value, false)) return false;
    if (name == "print") {
        // The print's own code byte is the first byte of its first operand.
        if (value.bytes.front() != kValue) {
            value.bytes.insert(value.bytes.begin(), {kValue, kZeroSelector, kArithmetic, '+'});
        }
        ExpressionParser::terminate(value, true);
        bytes(value.bytes);
    } else if (name == "return") {
        ExpressionParser::terminate(value, false);
        bytes({kCommand, 'R'});
        bytes(value.bytes);
    } else if (name == "select") {
        ExpressionParser::terminate(value, false);
        bytes({kCommand, 'S'});
        bytes(value.bytes);
        // From here {or} and {end} refer to this select, until a nested block is opened.
        blocks_.push_back({BlockKind::Select, c.line});
    } else {
        ExpressionParser::terminate(value, true);
        // Command F carries a second byte that picks the action: 1 window, 2 close, 3 say, 4
        // clear, 5 once, 6 wait.
        bytes({kCommand, 'F', static_cast<std::uint8_t>(name == "window" ? 1 : 6)});
        bytes(value.bytes);
    }
    return referencesOn(c.line);
}

// {set target = expression}
bool MessageBuilder::setCommand(const CommandWords& c) {
    const std::vector<LexToken>& tokens = c.tokens;
    // Five tokens is the minimum: set, the slot, "=", a value of one token, and End.
    if (tokens.size() < 5 || tokens[1].kind != Lex::Name || tokens[2].text != "=") {
        return fail(c.line, "{set slot = value} expected");
    }
    // The target gets a list of its own so that its parser stops before the "=". A lone name
    // cannot be a function call, so no reference can end up in the dummy list.
    std::vector<LexToken> target = {tokens[1], LexToken{Lex::End, ""}};
    std::vector<std::uint32_t> none;
    ExpressionParser targetParser(target, 0, none);
    Emitted slot;
    if (!targetParser.expression(slot)) return fail(c.line, targetParser.problem());
    // Two bytes mean kValue and a selector, so a slot with an attribute, which takes three, is
    // refused. The player and the game values also take two, which is why the selector is checked
    // against the slot ranges as well.
    const std::uint8_t selector = slot.bytes.size() == 2 ? slot.bytes[1] : 0;
    const bool entity = selector >= 1 && selector <= 40;
    const bool integer = selector >= qv::kFirstIntegerSelector && selector <= qv::kLastIntegerSelector;
    if (slot.bytes.size() != 2 || (!entity && !integer)) {
        return fail(c.line, "{set}: '" + tokens[1].text + "' is not a slot a script can set");
    }
    Emitted value;
    // Index 3 skips "set", the target and "=". The result is the command M, the target as kValue
    // and selector, and then the value.
    if (!expressionCommand(tokens, 3, c.line, value, false)) return false;
    ExpressionParser::terminate(value, true);
    bytes({kCommand, 'M', kValue, selector});
    bytes(value.bytes);
    return referencesOn(c.line);
}

// {call N}, {jump N} and {say N}: another message.
bool MessageBuilder::referenceCommand(const CommandWords& c) {
    std::uint32_t number = 0;
    if (c.tokens.size() != 3 || !parseNumber(c.tokens[1].text, number, kLastMessageNumber)) {
        return fail(c.line, "{" + c.name + " N} takes one message number 0-51999");
    }
    // Parsed without an ExpressionParser, so the number has to be recorded by hand. {call 1300}
    // writes 1, C, 20, 5 and the extra 0 that numberBytes puts after a high byte 5.
    references_.push_back(number);
    if (c.name == "say") {
        bytes({kCommand, 'F', 3});
    } else {
        bytes({kCommand, static_cast<std::uint8_t>(c.name == "call" ? 'C' : 'J')});
    }
    numberBytes(number);
    return referencesOn(c.line);
}

// {once face, N}
bool MessageBuilder::onceCommand(const CommandWords& c) {
    const std::vector<LexToken>& tokens = c.tokens;
    std::size_t comma = 0;
    // Keeps the last comma, because the face may itself contain one, as in askOnce(1, 20). Zero
    // can stand for "none" since index 0 is the command name.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        if (tokens[i].text == ",") comma = i;
    }
    std::uint32_t number = 0;
    // The comma must be followed by exactly the number and End. In {once 2, 300} it has index 2
    // and there are 5 tokens, and 2 + 3 = 5.
    if (comma == 0 || comma + 3 != tokens.size() || !parseNumber(tokens[comma + 1].text, number, kLastMessageNumber)) {
        return fail(c.line, "{once face, N} expected");
    }
    // A copy that ends before the comma, closed with its own End so that expressionCommand accepts
    // it as a complete expression.
    std::vector<LexToken> faceTokens(tokens.begin() + 1, tokens.begin() + comma);
    faceTokens.push_back({Lex::End, ""});
    Emitted face;
    if (!expressionCommand(faceTokens, 0, c.line, face, false)) return false;
    // This parser reads no tokens; it is there for the check in faceThenNumber and the problem
    // text it leaves. The number is recorded separately below, since faceThenNumber only writes
    // it.
    ExpressionParser parser(faceTokens, 0, references_);
    if (!parser.faceThenNumber(face, number)) return fail(c.line, parser.problem());
    references_.push_back(number);
    bytes({kCommand, 'F', 5});
    bytes(face.bytes);
    // The number was written by faceThenNumber and not by numberBytes, so the ignored byte after a
    // high byte 5 has to be added here.
    if ((number >> 8) == kToken) code_.push_back(0);
    return referencesOn(c.line);
}

// {kind slot [attribute]}, {player [attribute]} and {Nname}: print that text or number.
bool MessageBuilder::shorthandCommand(const CommandWords& c) {
    const std::vector<LexToken>& tokens = c.tokens;
    const std::string& name = c.name;
    for (const KindSyntax& kind : kindSyntax()) {
        if (name != kind.word) continue;
        if (tokens.size() < 3 || tokens.size() > 4 || tokens[1].kind != Lex::Number) {
            return fail(c.line, "{" + name + " slot [attribute]} expected");
        }
        std::string operand = name + tokens[1].text + "." + (tokens.size() == 4 ? tokens[2].text : "name");
        return command("print " + operand, c.line);
    }
    if (name == "player") {
        if (tokens.size() > 3) return fail(c.line, "{player [attribute]} expected");
        return command("print player." + (tokens.size() == 3 ? tokens[1].text : std::string("name")), c.line);
    }
    if (name.size() >= 2 && name[0] == 'N' && tokens.size() == 2) {
        return command("print " + name, c.line);
    }
    return fail(c.line, "unknown command {" + name + "}");
}

// Refuses a message with an earlier error or an open block, reporting the innermost one. Must be
// called once, as each call would append another END.
bool MessageBuilder::finish() {
    if (!error_.empty()) return false;
    if (!blocks_.empty()) {
        const Block& open = blocks_.back();
        return fail(open.line, std::string("this {") + (open.kind == BlockKind::If ? "if" : "select") +
                                   "} has no {end}");
    }
    // Also the landing place of a select value one past its last choice.
    token(kEnd);
    return checkTokens();
}

// The block skips of the interpreter look for tokens byte by byte: no three bytes 05 05 k
// (k 4-9) may appear anywhere but at a real token.
bool MessageBuilder::checkTokens() {
    // Holds all three bytes of a token, not just its start: in two END tokens in a row, 5 5 5 5 5
    // 5, a search from the second or third byte would otherwise find a false match.
    std::set<std::size_t> inside;
    for (std::size_t start : tokenStarts_) {
        inside.insert(start);
        inside.insert(start + 1);
        inside.insert(start + 2);
    }
    // A stray 5 before a token is the typical hit: 5 followed by 5 5 4 reads as 5 5 5 one byte
    // early, an END instead of an if. Writing p + 2 on the left avoids an unsigned underflow for
    // very short code.
    for (std::size_t p = 0; p + 2 < code_.size(); ++p) {
        if (inside.count(p) != 0) continue;
        if (code_[p] == kToken && code_[p + 1] == kToken && code_[p + 2] >= 4 && code_[p + 2] <= 9) {
            // A byte offset cannot be traced back to a source line, so the error points at the
            // message's header.
            return fail(headerLine_, "the byte code of this message holds 05 05 " +
                                         std::to_string(code_[p + 2]) +
                                         " outside a token (a message number or slot of value 5"
                                         " next to a token); use another number or slot");
        }
    }
    return true;
}

}  // namespace

// --- Sections ------------------------------------------------------------------------------

bool MessageCompiler::addSection(std::uint32_t section, const std::string& source,
                                 const std::string& fileName) {
    // Source held in memory is split into lines and then takes the same path as a file that was
    // read.
    DataLines lines;
    lines.parse(source, fileName);
    return addSection(section, lines);
}

// Compiles one section into messages_. Once an error is set, further calls return false at once.
// Sections may come in any order, because references between them are checked only in finish.
bool MessageCompiler::addSection(std::uint32_t section, const DataLines& source) {
    const std::string& fileName = source.path();
    if (!error_.empty()) return false;
    if (section >= kMessageSections) {
        error_ = fileName + ": there is no message section " + std::to_string(section);
        return false;
    }
    sectionFiles_[section] = fileName;
    std::optional<MessageBuilder> builder;
    std::uint32_t current = 0;
    // Finishes the open message, if there is one, and stores its code under current. The
    // references are copied with their file and line as text, since the builder is destroyed here
    // and finish reports them much later.
    const auto close = [&]() {
        if (!builder) return true;
        if (!builder->finish()) {
            error_ = builder->error();
            return false;
        }
        messages_[current] = builder->code();
        for (std::size_t i = 0; i < builder->references().size(); ++i) {
            references_.push_back({builder->references()[i],
                                   fileName + ":" + std::to_string(builder->referenceLines()[i])});
        }
        builder.reset();
        return true;
    };

    for (const DataLine& raw : source.lines()) {
        const std::uint32_t lineNumber = raw.number;
        const std::string line = trimMessageText(raw.text);
        const std::string where = source.where(lineNumber);
        // After trimming, a line that starts with @ is a header, so message text cannot begin with
        // that character. For an empty line line[0] is the null character, which is well defined
        // and does not match.
        if (line[0] == '@') {
            // Must come before the duplicate check and before current changes: the previous
            // message is stored under the old number, and a header repeating that number is then
            // found in messages_.
            if (!close()) return false;
            MessageHead head;
            std::string problem;
            if (!parseMessageHead(line, head, problem)) {
                error_ = where + "'" + line + "': " + problem;
                return false;
            }
            const std::uint32_t number = head.number;
            // A section owns a thousand numbers: section 12 holds 12000 to 12999.
            if (number / 1000 != section) {
                error_ = where + "message " + std::to_string(number) + " belongs to section " +
                         std::to_string(number / 1000) + ", not to this file's section " +
                         std::to_string(section);
                return false;
            }
            if (messages_.count(number) != 0) {
                error_ = where + "message " + std::to_string(number) + " is defined twice";
                return false;
            }
            if (!head.name.empty() &&
                !names_.add(head.name, number, fileName + ":" + std::to_string(lineNumber), error_)) {
                return false;
            }
            current = number;
            builder.emplace(fileName, lineNumber);
            continue;
        }
        if (!builder) {
            error_ = where + "text before the first @ line";
            return false;
        }
        if (!builder->addLine(line, lineNumber)) {
            error_ = builder->error();
            return false;
        }
    }
    // The last message has no header after it to close it.
    return close();
}

// Checks the references, then builds an image per section: a two-byte count, one two-byte offset
// per number, and the scripts behind them. sectionImages is meant to be taken after this has
// returned true.
bool MessageCompiler::finish() {
    if (!error_.empty()) return false;
    for (const Reference& reference : references_) {
        if (messages_.count(reference.number) == 0) {
            error_ = reference.where + ": message " + std::to_string(reference.number) +
                     " is not defined in any section";
            return false;
        }
    }
    images_.assign(kMessageSections, MessageBytes{});
    for (std::uint32_t section = 0; section < kMessageSections; ++section) {
        // messages_ is ordered by number, so the two bounds enclose exactly this section's
        // messages.
        const auto first = messages_.lower_bound(section * 1000);
        const auto last = messages_.lower_bound((section + 1) * 1000);
        std::uint32_t count = 0;
        // Ends as the highest number within the section plus one, because the last pass of the
        // loop wins. Messages 3000 and 3002 give a count of 3 for two messages, so gaps is true.
        for (auto it = first; it != last; ++it) count = it->first % 1000 + 1;
        const bool gaps = static_cast<std::uint32_t>(std::distance(first, last)) != count;
        MessageBytes& image = images_[section];
        // The table is reserved first and filled in as the scripts are appended. A section without
        // messages is just the two zero bytes of its count.
        image.assign(2 + 2 * count, 0);
        image[0] = static_cast<std::uint8_t>(count & 0xFF);
        image[1] = static_cast<std::uint8_t>(count >> 8);
        // Numbers without a message of their own share one empty script.
        std::uint32_t empty = 0;
        // For 3000 and 3002 the table takes 8 bytes, so the shared script lies at 8 and the code
        // of 3000 starts at 11. Without gaps each number finds its own script and the initial 0 is
        // never used as an offset.
        if (gaps) {
            empty = static_cast<std::uint32_t>(image.size());
            image.insert(image.end(), {kToken, kToken, kEnd});
        }
        for (std::uint32_t e = 0; e < count; ++e) {
            std::uint32_t start = empty;
            const auto found = messages_.find(section * 1000 + e);
            if (found != messages_.end()) {
                start = static_cast<std::uint32_t>(image.size());
                image.insert(image.end(), found->second.begin(), found->second.end());
            }
            // Offsets count from the first byte of the image, count field included, and are stored
            // low byte first in 16 bits.
            image[2 + 2 * e] = static_cast<std::uint8_t>(start & 0xFF);
            image[3 + 2 * e] = static_cast<std::uint8_t>((start >> 8) & 0xFF);
        }
        const std::uint32_t room = section == 0 ? kSectionZeroRoom : kSectionRoom;
        if (image.size() > room) {
            const auto file = sectionFiles_.find(section);
            error_ = (file != sectionFiles_.end() ? file->second : "section " + std::to_string(section)) +
                     ": the section's byte code takes " + std::to_string(image.size()) +
                     " bytes; the game holds at most " + std::to_string(room);
            // Drops the images built so far, so that a failed run does not leave a partial set.
            images_.clear();
            return false;
        }
    }
    return true;
}

// One entry per section in order, so an entry's position in the archive is its section number.
std::vector<std::uint8_t> messageFileImage(const std::vector<std::vector<std::uint8_t>>& sections) {
    PackWriter writer;
    for (const MessageBytes& section : sections) writer.addEntry(section);
    std::vector<std::uint8_t> archive;
    writer.build(archive);
    return archive;
}

bool compileMessageFolder(const std::string& dataDir,
                          std::vector<std::vector<std::uint8_t>>& sections, std::string& error) {
    // Ordered by section number, so files are compiled in that order and the first error reported
    // does not depend on how the folder is listed.
    std::map<std::uint32_t, std::string> files;
    if (!messageSourceFiles(dataDir, files, error)) return false;
    MessageCompiler compiler;
    for (const auto& [section, path] : files) {
        DataLines source;
        if (!source.read(path, error)) return false;
        if (!compiler.addSection(section, source)) {
            error = compiler.error();
            return false;
        }
    }
    if (!compiler.finish()) {
        error = compiler.error();
        return false;
    }
    // Reached only on success; after a failure sections is as the caller passed it and error holds
    // the reason.
    sections = compiler.sectionImages();
    return true;
}

// Compiles first and opens no output until that has succeeded, so an error in a script leaves an
// existing file alone. The result also reflects whether writeFile succeeded.
bool writeMessageFile(const std::string& dataDir, const std::string& outPath) {
    std::vector<std::vector<std::uint8_t>> sections;
    std::string error;
    if (!compileMessageFolder(dataDir, sections, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    PackWriter writer;
    for (const MessageBytes& section : sections) writer.addEntry(section);
    return writer.writeFile(outPath);
}

}  // namespace kit
