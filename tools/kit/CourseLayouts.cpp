#include "tools/kit/CourseLayouts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/BitFields.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/CourseLayout.h"
#include "tools/kit/RaceCalendar.h"

namespace kit {
namespace {

constexpr double kCoursePi = 3.14159265358979323846;
constexpr std::int32_t kMapWidth = 240;
constexpr std::int32_t kMapHeight = 112;
constexpr double kMapMargin = 14.0;

// Scenery kinds of the course strip: 0 the rail along the turns, 1 and 2 the two halves of the
// back straight, 3-5 the stands along the home straight (before, around and past the finish).
enum Scenery : std::uint32_t { kRail = 0, kBackFirst = 1, kBackSecond = 2, kStandsBefore = 3, kStands = 4, kStandsPast = 5 };

// Metres of one lap of the turf and of the dirt oval.
struct Laps {
    double turf;
    double dirt;
};

Laps lapsOf(std::uint32_t track) {
    // The ten home racecourses, each with its own size.
    static constexpr Laps kHome[qv::kHomeTracks.count()] = {
        {1894, 1608}, {1615, 1445}, {1640, 1487}, {1705, 1530}, {2083, 1899},
        {1840, 1493}, {2223, 1472}, {1626, 1476}, {2089, 1517}, {1600, 1445},
    };
    if (qv::isHomeTrack(track)) return kHome[track];
    if (qv::isNorthAmericanTrack(track)) return {1400, 1609};  // a mile of dirt, the turf inside it
    if (qv::isEuropeanTrack(track)) return {2400, 1800};       // the wide European courses
    if (qv::isOverseasCupTrack(track)) return {2200, 1750};
    return {1100, 1100 + 100.0 * (track % 5)};  // the local tracks, small and of differing size
}

// One oval: home straight of length L at the bottom, turns of radius r, the finish at u = finish
// along the home straight, u measured in the running direction from the exit of the final turn.
struct Oval {
    double lap;
    double straight;  // L
    double radius;    // r
    double finish;    // metres from the final turn's exit to the line
    bool leftward;    // the home straight is run from right to left
};

struct MapPoint {
    double x;
    double y;
};

MapPoint ovalPoint(const Oval& o, double u) {
    const double L = o.straight;
    const double r = o.radius;
    const double turn = kCoursePi * r;
    u = std::fmod(std::fmod(u, o.lap) + o.lap, o.lap);
    double x = 0;
    double y = 0;
    if (u < L) {
        x = L / 2 - u;
        y = r;
    } else if (u < L + turn) {
        const double t = (u - L) / r;
        x = -L / 2 - r * std::sin(t);
        y = r * std::cos(t);
    } else if (u < 2 * L + turn) {
        x = -L / 2 + (u - L - turn);
        y = -r;
    } else {
        const double t = (u - 2 * L - turn) / r;
        x = L / 2 + r * std::sin(t);
        y = -r * std::cos(t);
    }
    if (!o.leftward) x = -x;
    return {x, y};
}

// The longest chute: a start farther into a turn than this is made on the turn itself.
constexpr double kMaxChute = 250.0;

Oval makeOval(double lap, std::uint32_t homeStraight, bool leftward) {
    Oval o{};
    o.lap = lap;
    o.leftward = leftward;
    // The line lies a short run-out before the end of the home straight.
    o.finish = homeStraight;
    o.straight = std::min(homeStraight + 60.0, lap * 0.3);
    o.finish = std::min(o.finish, o.straight - 30.0);
    o.radius = (lap - 2 * o.straight) / (2 * kCoursePi);
    return o;
}

struct SurfaceLayout {
    std::vector<qv::CourseMapPoint> points;
    std::vector<MapPoint> at;  // each point's place in metres from the oval's centre
    std::vector<qv::SceneryItem> items;
    std::map<std::uint32_t, qv::CourseStart> starts;  // by distance index
};

// The route points of one surface: a spine from the longest course down to the line through
// the ends of the straights and `perTurn` points in each turn, and a start of each course.
SurfaceLayout layoutSurface(const Oval& o, const std::vector<std::uint32_t>& metres, std::uint32_t perTurn,
                            std::uint32_t pointBase, std::uint32_t itemBase) {
    SurfaceLayout out;
    if (metres.empty()) return out;
    const double L = o.straight;
    const double turn = kCoursePi * o.radius;
    const double longest = *std::max_element(metres.begin(), metres.end());
    // The places of one lap, in u.
    std::vector<double> marks = {0, L, L + turn, 2 * L + turn};
    for (std::uint32_t k = 1; k < perTurn; ++k) {
        marks.push_back(L + turn * k / perTurn);
        marks.push_back(2 * L + turn + turn * k / perTurn);
    }
    std::vector<std::int32_t> spine = {0};
    for (std::uint32_t lap = 0; lap * o.lap <= longest + o.lap; ++lap) {
        for (double u : marks) {
            const double m = std::fmod(o.finish - u + o.lap, o.lap) + lap * o.lap;
            if (m > 0 && m < longest) spine.push_back(static_cast<std::int32_t>(std::lround(m)));
        }
    }
    std::sort(spine.begin(), spine.end());
    spine.erase(std::unique(spine.begin(), spine.end()), spine.end());
    // Spine point j (metres ascending) is stored at pointBase + j; each leads to the one below.
    for (std::size_t j = 0; j < spine.size(); ++j) {
        const std::uint32_t next = j == 0 ? qv::kCourseListEnd : pointBase + static_cast<std::uint32_t>(j - 1);
        out.points.push_back({0, 0, spine[j], next});
        out.at.push_back(ovalPoint(o, o.finish - spine[j]));
    }
    auto spineAtOrBelow = [&](double m) {
        std::uint32_t j = 0;
        while (j + 1 < spine.size() && spine[j + 1] <= m) ++j;
        return j;
    };
    for (std::uint32_t d : metres) {
        const double u = std::fmod(std::fmod(o.finish - d, o.lap) + o.lap, o.lap);
        double chute = 0;  // metres of straight run before the oval is joined
        MapPoint at = ovalPoint(o, u);
        if (u > L && u < L + turn && L + turn - u <= kMaxChute) {
            chute = L + turn - u;  // off the back straight
            at = ovalPoint(o, L + turn);
            at.x += (o.leftward ? -chute : chute);
        } else if (u > 2 * L + turn && o.lap - u <= kMaxChute) {
            chute = o.lap - u;  // off the home straight
            at = ovalPoint(o, 0);
            at.x += (o.leftward ? chute : -chute);
        }
        const std::uint32_t index = qv::distanceIndexOfMetres(d);
        const auto found = std::find(spine.begin(), spine.end(), static_cast<std::int32_t>(d));
        std::uint32_t first = 0;
        if (chute == 0 && found != spine.end()) {
            first = pointBase + static_cast<std::uint32_t>(found - spine.begin());
        } else {
            const std::uint32_t next = pointBase + spineAtOrBelow(d - chute - (chute == 0 ? 1 : 0));
            first = pointBase + static_cast<std::uint32_t>(out.points.size());
            out.points.push_back({0, 0, static_cast<std::int32_t>(d), next});
            out.at.push_back(at);
        }
        out.starts[index] = {first, qv::kCourseListEnd};
    }

    // Scenery: where each kind begins, in metres still to run, the farthest first.
    const struct {
        double u;
        Scenery kind;
    } segments[] = {
        {0, kStandsBefore},
        {std::max(o.finish - 150, 1.0), kStands},
        {o.finish + 40, kStandsPast},
        {L, kRail},
        {L + turn, kBackFirst},
        {L + turn + L / 2, kBackSecond},
        {2 * L + turn, kRail},
    };
    std::vector<qv::SceneryItem> items;
    for (std::uint32_t lap = 0; lap * o.lap <= longest + o.lap; ++lap) {
        for (const auto& s : segments) {
            const double m = std::fmod(o.finish - s.u + o.lap, o.lap) + lap * o.lap;
            items.push_back({s.kind, static_cast<std::uint32_t>(std::lround(m)), qv::kCourseListEnd});
        }
    }
    std::sort(items.begin(), items.end(), [](const qv::SceneryItem& a, const qv::SceneryItem& b) {
        return a.metres > b.metres;
    });
    // Only what the longest course passes, and the segment it starts in.
    while (items.size() >= 2 && items[items.size() - 2].metres == 0) items.pop_back();
    std::size_t firstKept = 0;
    while (firstKept + 1 < items.size() && items[firstKept + 1].metres >= longest) ++firstKept;
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(firstKept));
    for (std::size_t k = 0; k < items.size(); ++k) {
        items[k].next = k + 1 < items.size() ? itemBase + static_cast<std::uint32_t>(k + 1) : qv::kCourseListEnd;
    }
    out.items = items;
    for (std::uint32_t d : metres) {
        std::size_t k = 0;
        while (k + 1 < items.size() && items[k + 1].metres >= d) ++k;
        out.starts[qv::distanceIndexOfMetres(d)].firstItem = itemBase + static_cast<std::uint32_t>(k);
    }
    return out;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t b[4];
    qv::storeLittle<std::uint32_t>(b, v);
    out.insert(out.end(), b, b + 4);
}

}  // namespace

std::vector<std::uint8_t> courseLayoutFileImage(const RaceCalendar& calendar, std::string& error) {
    std::vector<std::uint8_t> index;
    std::vector<std::uint8_t> body;
    const std::uint32_t bodyStart = qv::kTrackCount * qv::kCourseIndexRecordSize;
    for (std::uint32_t track = 0; track < qv::kTrackCount; ++track) {
        std::vector<std::uint32_t> courses[2];
        for (const CalendarTrack& t : calendar.tracks) {
            if (t.id == track) {
                courses[0] = t.turf;
                courses[1] = t.dirt;
            }
        }
        const Laps laps = lapsOf(track);
        const bool leftward = qv::trackFlagA(track) != 0;
        const std::uint32_t straight = qv::trackStraightLength(track);
        Oval ovals[2] = {makeOval(laps.turf, straight, leftward),
                         makeOval(laps.dirt, std::max<std::uint32_t>(straight, 280) - 20, leftward)};
        SurfaceLayout layouts[2];
        for (std::uint32_t perTurn = 6;; --perTurn) {
            layouts[0] = layoutSurface(ovals[0], courses[0], perTurn, 0, 0);
            const auto turfPoints = static_cast<std::uint32_t>(layouts[0].points.size());
            const auto turfItems = static_cast<std::uint32_t>(layouts[0].items.size());
            layouts[1] = layoutSurface(ovals[1], courses[1], perTurn, turfPoints, turfItems);
            if (turfPoints + layouts[1].points.size() <= qv::kMaxCoursePoints) break;
            if (perTurn == 1) {
                error = "RACETBL.QVL: track " + std::to_string(track) + " needs more than 100 route points";
                return {};
            }
        }
        // One scale for both surfaces, so the dirt lies inside the turf, the whole of each oval
        // and every chute on the map, centred.
        double left = 0, right = 0, top = 0, bottom = 0;
        for (std::uint32_t surface = 0; surface < 2; ++surface) {
            if (courses[surface].empty()) continue;
            const Oval& o = ovals[surface];
            left = std::min(left, -(o.straight / 2 + o.radius));
            right = std::max(right, o.straight / 2 + o.radius);
            top = std::min(top, -o.radius);
            bottom = std::max(bottom, o.radius);
            for (const MapPoint& p : layouts[surface].at) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        }
        const double scale = std::min((kMapWidth - 2 * kMapMargin) / std::max(right - left, 1.0),
                                      (kMapHeight - 2 * kMapMargin) / std::max(bottom - top, 1.0));
        const double originX = kMapWidth / 2.0 - (left + right) / 2 * scale;
        const double originY = kMapHeight / 2.0 - (top + bottom) / 2 * scale;
        for (SurfaceLayout& l : layouts) {
            for (std::size_t i = 0; i < l.points.size(); ++i) {
                l.points[i].x = static_cast<std::int32_t>(std::lround(originX + l.at[i].x * scale));
                l.points[i].y = static_cast<std::int32_t>(std::lround(originY + l.at[i].y * scale));
            }
        }
        const std::size_t itemCount = layouts[0].items.size() + layouts[1].items.size();
        if (itemCount > qv::kMaxSceneryItems) {
            error = "RACETBL.QVL: track " + std::to_string(track) + " needs more than 50 scenery items";
            return {};
        }
        const auto pointOffset = static_cast<std::uint32_t>(bodyStart + body.size());
        std::uint32_t pointCount = 0;
        for (const SurfaceLayout& l : layouts) {
            for (const qv::CourseMapPoint& p : l.points) {
                put32(body, static_cast<std::uint32_t>(p.x));
                put32(body, static_cast<std::uint32_t>(p.y));
                put32(body, static_cast<std::uint32_t>(p.metresToFinish));
                put32(body, p.next);
                ++pointCount;
            }
        }
        const auto itemOffset = static_cast<std::uint32_t>(bodyStart + body.size());
        for (const SurfaceLayout& l : layouts) {
            for (const qv::SceneryItem& item : l.items) {
                put32(body, item.kind);
                put32(body, item.metres);
                put32(body, item.next);
            }
        }
        const auto startOffset = static_cast<std::uint32_t>(bodyStart + body.size());
        for (std::uint32_t surface = 0; surface < 2; ++surface) {
            for (std::uint32_t d = 0; d < qv::kDistanceCount; ++d) {
                const auto found = layouts[surface].starts.find(d);
                const qv::CourseStart start =
                    found == layouts[surface].starts.end() ? qv::CourseStart{qv::kCourseListEnd, qv::kCourseListEnd} : found->second;
                put32(body, start.firstPoint);
                put32(body, start.firstItem);
            }
        }
        put32(index, pointOffset);
        put32(index, pointCount);
        put32(index, itemOffset);
        put32(index, static_cast<std::uint32_t>(itemCount));
        put32(index, startOffset);
    }
    // Every course a race of the calendar runs has its route.
    for (const CalendarRow& row : calendar.rows) {
        const CalendarRace& race = row.race;
        bool listed = false;
        for (const CalendarTrack& t : calendar.tracks) {
            const std::vector<std::uint32_t>& list = race.surface == 0 ? t.turf : t.dirt;
            if (t.id == race.track && std::find(list.begin(), list.end(), race.metres) != list.end()) listed = true;
        }
        if (!listed) {
            error = "RACETBL.QVL: race " + std::to_string(race.id) + " runs a course its track does not have";
            return {};
        }
    }
    index.insert(index.end(), body.begin(), body.end());
    return index;
}

}  // namespace kit
