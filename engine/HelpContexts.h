// The help contexts: the page of the help (help/NNN.html in the program folder) that ﾍﾙﾌﾟ →
// ヘルプ opens while a screen is open. Every context is one row here, its name and its number;
// the rows make the names (HelpContext::Newspaper) and the list of them all, kHelpContexts,
// which the kit's help and its test walk. A screen pushes only these names: the stack takes
// no plain number.
#pragma once

#include <cstddef>

// clang-format off
#define QV_HELP_CONTEXTS(ROW)                                                                  \
    ROW(Title, 501)               /* the title menu, and wherever no screen pushed its own */  \
    ROW(Office, 502)              /* the weekday at the office */                              \
    ROW(Stable, 503)              /* the weekday at the stable */                              \
    ROW(Farm, 504)                /* the weekday at the farm */                                \
    ROW(Newspaper, 505)                                                                        \
    ROW(Honours, 506)             /* the honours board and the race-record list */             \
    ROW(Records, 507)             /* the national and course records */                        \
    ROW(Chronicle, 508)                                                                        \
    ROW(Racehorses, 509)          /* racehorse lists and cards */                              \
    ROW(ConditionTalk, 510)       /* the trainer's talk on condition */                        \
    ROW(ConditionChart, 511)                                                                   \
    ROW(HorseNotes, 512)                                                                       \
    ROW(OverseasHorses, 513)                                                                   \
    ROW(YoungHorses, 514)         /* foal lists and cards */                                   \
    ROW(Stallions, 515)                                                                        \
    ROW(Broodmares, 516)                                                                       \
    ROW(MemorialHall, 517)                                                                     \
    ROW(LeadPonies, 518)                                                                       \
    ROW(Jockeys, 519)                                                                          \
    ROW(Trainers, 520)                                                                         \
    ROW(Owners, 521)                                                                           \
    ROW(Farms, 522)               /* farm managers' lists and cards */                         \
    ROW(ScheduleCentral, 523)     /* the race schedule's three pages */                        \
    ROW(ScheduleLocal, 524)                                                                    \
    ROW(ScheduleOverseas, 525)                                                                 \
    ROW(Options, 526)                                                                          \
    ROW(Training, 527)                                                                         \
    ROW(Auction, 528)             /* the sales of mares, yearlings and offered foals */        \
    ROW(RaceDaySchedule, 530)     /* the race day's plain view, the first of its four */       \
    ROW(Paddock, 532)                                                                          \
    ROW(OddsBoard, 533)                                                                        \
    ROW(JockeyInstructions, 534)                                                               \
    ROW(Betting, 535)             /* while the ticket window is shown */                       \
    ROW(StartQuestion, 536)                                                                    \
    ROW(Versus, 537)              /* versus mode's menu */                                     \
    ROW(VersusRoster, 538)                                                                     \
    ROW(VersusCustomRace, 539)                                                                 \
    ROW(VersusSeries, 540)                                                                     \
    ROW(VersusReplay, 541)                                                                     \
    ROW(RaceCard, 542)                                                                         \
    ROW(Glossary, 1001)           /* the racing glossary of its own menu item */
// clang-format on

namespace qv {

enum class HelpContext : int {
#define QV_HELP_CONTEXT_NAME(name, number) name = number,
    QV_HELP_CONTEXTS(QV_HELP_CONTEXT_NAME)
#undef QV_HELP_CONTEXT_NAME
};

inline constexpr HelpContext kHelpContexts[] = {
#define QV_HELP_CONTEXT_ITEM(name, number) HelpContext::name,
    QV_HELP_CONTEXTS(QV_HELP_CONTEXT_ITEM)
#undef QV_HELP_CONTEXT_ITEM
};

// The weekday's context by the home base (office, stable, farm).
inline constexpr HelpContext kHomeBaseHelp[3] = {HelpContext::Office, HelpContext::Stable, HelpContext::Farm};

constexpr int helpContextNumber(HelpContext context) { return static_cast<int>(context); }

// Whether the context is one of a screen's own (a screen that swaps its pages' contexts pops
// only its own).
template <std::size_t N>
constexpr bool isHelpContextOf(HelpContext context, const HelpContext (&contexts)[N]) {
    for (HelpContext c : contexts) {
        if (c == context) return true;
    }
    return false;
}

}  // namespace qv
