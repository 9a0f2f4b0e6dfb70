/*
 * Checks how play time is measured, credited and kept on disk, with a clock the tests move by hand
 * so that no test waits for real time. A session is begun for a key, the clock is advanced, and
 * the session ends by a call, by another game beginning or by the application quitting. Results
 * are then read twice over: from the tracker's records in memory and from the JSON file. Because
 * writes can still be pending, the tests call flushWrites, or end the session with true, before
 * they read the file.
 */
#include "app/launch/PlaytimeTracker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "core/model/DateForm.h"
#include "tests/app/launch/VirtualClock.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::launch {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tolvane::testing::VirtualClock;

// Gives each test an empty folder and one clock shared by the trackers it makes. Calling tracker()
// again opens the same file at the same virtual time, which is how a restart is played out.
class PlaytimeTrackerTest : public ::testing::Test {
protected:
    fs::path file() const { return folder_.path() / kPlaytimeFile; }
    std::unique_ptr<PlaytimeTracker> tracker() { return std::make_unique<PlaytimeTracker>(file(), clock_.clock()); }
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_.path())) {
            // Matches by prefix, since the rest of the name varies; the tests count these files to
            // see that damaged data was set aside once.
            if (entry.path().filename().string().starts_with("playtime.json.unreadable-"))
                found.push_back(entry.path());
        }
        return found;
    }
    // What the file says of one key, read back through a fresh tracker.
    std::int64_t storedSeconds(const std::string& key) {
        const PlaytimeRecords records = loadPlaytime(file());
        const auto found = records.find(key);
        // Returns -1 for a key the file lacks, which keeps it apart from a record that exists with
        // 0 seconds, as a session just begun has.
        return found == records.end() ? -1 : found->second.totalSeconds;
    }

    tolvane::testing::TempDir folder_;
    VirtualClock clock_;
};

struct SessionCase {
    std::string name;
    // How far the clock moves during the session; a negative value sets it back behind the start.
    double seconds;
    std::int64_t credited;  // 0: dropped
};

class SessionLength : public PlaytimeTrackerTest, public ::testing::WithParamInterface<SessionCase> {};

// The length is rounded before it is compared with the minimum of fifteen: 14.4 s becomes 14 and
// is dropped, while 14.5 s becomes 15 and is credited as 15.
TEST_P(SessionLength, CreditsFromFifteenRoundedSeconds) {
    auto playtime = tracker();
    playtime->beginSession("steam:10");
    playtime->flushWrites();
    // Taken after beginning, which already writes a record with 0 seconds, so the later comparison
    // shows what ending alone adds to the file.
    const std::string written = tolvane::testing::readFile(file());
    clock_.advance(std::chrono::duration<double>(GetParam().seconds));
    playtime->endActiveSession(false);
    playtime->flushWrites();
    EXPECT_FALSE(playtime->activeSessionKey());
    // The record exists even for a dropped session, since beginning made it, so at() finds the key
    // and reads 0.
    EXPECT_EQ(playtime->localRecords().at("steam:10").totalSeconds, GetParam().credited);
    if (GetParam().credited == 0) {
        EXPECT_EQ(tolvane::testing::readFile(file()), written) << "a dropped session writes nothing";
    } else {
        EXPECT_EQ(storedSeconds("steam:10"), GetParam().credited);
        // A credited session moves the last played time to the moment it ended, not the moment it
        // began.
        EXPECT_EQ(playtime->localRecords().at("steam:10").lastPlayed, clock_.now());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionLength,
                         ::testing::Values(SessionCase{"FourteenPointFourDropped", 14.4, 0},
                                           SessionCase{"FourteenPointFiveCreditedAsFifteen", 14.5, 15},
                                           SessionCase{"FortyCredited", 40, 40},
                                           SessionCase{"ClockSetBackDropped", -300, 0}),
                         [](const auto& info) { return info.param.name; });

// One session is open at a time, so beginning steam:2 has to end steam:1 and credit its 20 s. The
// 0 stored for steam:2 shows that its record is written at the start.
TEST_F(PlaytimeTrackerTest, BeginningAnotherGameCreditsTheOpenOneFirst) {
    auto playtime = tracker();
    playtime->beginSession("steam:1");
    clock_.advance(20s);
    playtime->beginSession("steam:2");
    playtime->flushWrites();
    EXPECT_EQ(storedSeconds("steam:1"), 20);
    EXPECT_EQ(storedSeconds("steam:2"), 0);
    EXPECT_EQ(playtime->activeSessionKey(), "steam:2");
}

TEST_F(PlaytimeTrackerTest, BeginningTheOpenGameAgainKeepsItsStartAndWritesNothing) {
    auto playtime = tracker();
    playtime->beginSession("steam:1");
    playtime->flushWrites();
    const std::string written = tolvane::testing::readFile(file());
    clock_.advance(30s);
    playtime->beginSession("steam:1");
    playtime->flushWrites();
    EXPECT_EQ(tolvane::testing::readFile(file()), written);
    clock_.advance(10s);
    playtime->endActiveSession(false);
    // 30 s and 10 s count as one session of 40 s. Had the second begin restarted it, the last 10 s
    // would fall below the minimum and be lost.
    EXPECT_EQ(playtime->localRecords().at("steam:1").totalSeconds, 40);
}

// Even with true, which otherwise puts the result on disk at once, no file is created when no
// session is open.
TEST_F(PlaytimeTrackerTest, EndingWithNothingOpenChangesNothing) {
    auto playtime = tracker();
    playtime->endActiveSession(true);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(playtime->localRecords().empty());
}

// One way for an awaited session to end; credited is what it adds to the 30 s the game already has
// on record.
struct SeenCase {
    std::string name;
    bool seen;
    bool byQuit;  // the application quits instead of the session being ended
    std::int64_t credited;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the object's raw bytes.
void PrintTo(const SeenCase& c, std::ostream* os) { *os << c.name; }

class AwaitedGame : public PlaytimeTrackerTest, public ::testing::WithParamInterface<SeenCase> {};

// A launch through Steam opens its session before the game runs: only a game seen running is play time, and then
// from the session's start, whether the session ends or the application quits. Until it is seen the game keeps
// the day it was last played: Play for a launcher that never starts it is no play.
TEST_P(AwaitedGame, SessionIsCreditedOnlyOnceTheGameWasSeen) {
    auto playtime = tracker();
    playtime->beginSession("steam:3");
    clock_.advance(30s);
    playtime->endActiveSession(false);
    playtime->flushWrites();
    const auto played = playtime->localRecords().at("steam:3").lastPlayed;
    const std::string written = tolvane::testing::readFile(file());
    // Puts an hour between the two sessions, so that the earlier last played time and the new
    // session's start can't be confused.
    clock_.advance(3600s);
    const auto pressed = clock_.now();
    playtime->beginSession("steam:3", PlaytimeTracker::GameRuns::notYetSeen);
    EXPECT_EQ(playtime->localRecords().at("steam:3").lastPlayed, played);
    clock_.advance(60s);
    // The 30 s on record make 0 full minutes; were the 60 s waited so far counted, the 90 s would
    // already show as 1.
    EXPECT_EQ(playtime->localMinutes("steam:3"), 0) << "no play yet";
    // Seeing a different game must not confirm this session; in the unseen cases, a tracker that
    // ignored the key would credit it here.
    playtime->noteGameSeen("steam:other");
    if (GetParam().seen) {
        playtime->noteGameSeen("steam:3");
        EXPECT_EQ(playtime->localMinutes("steam:3"), 1);
        EXPECT_EQ(playtime->localRecords().at("steam:3").lastPlayed, pressed) << "stamped with the session's start";
    }
    clock_.advance(20s);
    if (GetParam().byQuit) {
        // Queued before exec() so that the loop has something to end it. The tracker has to close
        // the session as the loop finishes, since nothing here calls endActiveSession.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    } else {
        playtime->endActiveSession(false);
    }
    playtime->flushWrites();
    EXPECT_FALSE(playtime->activeSessionKey());
    // When seen, the credit runs from the press of Play: 60 s before the sighting and 20 s after
    // it make 80, so the record holds 110.
    EXPECT_EQ(playtime->localRecords().at("steam:3").totalSeconds, 30 + GetParam().credited);
    if (GetParam().credited == 0) {
        EXPECT_EQ(tolvane::testing::readFile(file()), written) << "nothing is written for it";
        EXPECT_EQ(playtime->localRecords().at("steam:3").lastPlayed, played);
    } else {
        EXPECT_EQ(storedSeconds("steam:3"), 30 + GetParam().credited);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AwaitedGame,
                         ::testing::Values(SeenCase{"NeverSeenEnded", false, false, 0},
                                           SeenCase{"NeverSeenAtQuit", false, true, 0},
                                           SeenCase{"SeenEnded", true, false, 80},
                                           SeenCase{"SeenAtQuit", true, true, 80}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlaytimeTrackerTest, AnotherGameBeginningDropsAnUnseenSession) {
    auto playtime = tracker();
    playtime->beginSession("steam:1", PlaytimeTracker::GameRuns::notYetSeen);
    // Far more than the fifteen second minimum, so the session can only be dropped because its
    // game was never seen.
    clock_.advance(85s);
    playtime->beginSession("steam:2");
    clock_.advance(20s);
    playtime->endActiveSession(false);
    EXPECT_FALSE(playtime->localRecords().contains("steam:1")) << "a game never seen running gets no record";
    EXPECT_EQ(playtime->localRecords().at("steam:2").totalSeconds, 20);
}

// Minutes are the stored and the running seconds together, rounded down: 119 s give 1, and 1.9 s
// more reach 2. The open session counts here although it is still too short to be credited if it
// ended now.
TEST_F(PlaytimeTrackerTest, MinutesCountTheOpenSessionFromItsFirstSecond) {
    auto playtime = tracker();
    playtime->beginSession("steam:5");
    clock_.advance(119s);
    playtime->endActiveSession(false);
    playtime->beginSession("steam:5");
    EXPECT_EQ(playtime->localMinutes("steam:5"), 1);
    clock_.advance(1.9s);
    EXPECT_EQ(playtime->localMinutes("steam:5"), 2);
    EXPECT_EQ(playtime->localMinutesFor(QStringLiteral("steam:5")), 2);
    EXPECT_EQ(playtime->localMinutes("steam:never"), 0);
}

TEST_F(PlaytimeTrackerTest, FileIsSortedPrettyJsonWithEscapedSlashesThatPythonReads) {
    auto playtime = tracker();
    playtime->beginSession("steam:271590");
    clock_.advance(61s);
    // Begun second but sorted before the steam key, so the order in the file can't come from the
    // order of play. Its slashes exercise the escaping.
    playtime->beginSession("local:/home/gamer/games/tiny.exe");
    clock_.advance(16s);
    playtime->endActiveSession(true);

    const std::string text = tolvane::testing::readFile(file());
    EXPECT_NE(text.find("\"local:\\/home\\/gamer\\/games\\/tiny.exe\""), std::string::npos) << text;
    EXPECT_LT(text.find("local:"), text.find("steam:"));
    EXPECT_LT(text.find("lastPlayed"), text.find("totalSeconds"));
    EXPECT_NE(text.find('\n'), std::string::npos);

    // Python's own reader: the keys, the integers and the UTC dates with whole seconds.
    const fs::path script = folder_.write("check.py", R"(import json, sys, datetime
data = json.load(open(sys.argv[1]))
assert list(data) == sorted(data), data
assert data["steam:271590"]["totalSeconds"] == 61, data
assert data["local:/home/gamer/games/tiny.exe"]["totalSeconds"] == 16, data
for record in data.values():
    assert sorted(record) == ["lastPlayed", "totalSeconds"], record
    assert isinstance(record["totalSeconds"], int), record
    assert record["lastPlayed"].endswith("Z") and "." not in record["lastPlayed"], record
    datetime.datetime.strptime(record["lastPlayed"], "%Y-%m-%dT%H:%M:%SZ")
)");
    // A failed assert or a parse error makes Python exit with a status other than 0, so this one
    // check covers the whole script.
    EXPECT_EQ(tolvane::testing::runTool({"python3", script.string(), file().string()}, folder_.path()), 0) << text;
}

// The stored text breaks off in the middle of a key, as after an interrupted write. The tracker
// starts empty, and the damaged file has been moved aside before any session could write over it.
TEST_F(PlaytimeTrackerTest, UnreadableFileIsMovedAsideBeforeTheNextWrite) {
    folder_.write(kPlaytimeFile, "{\"steam:1\": {\"lastPlayed\": \"2026-01-01T00:00:00Z\", \"totalSec");
    auto playtime = tracker();
    EXPECT_TRUE(playtime->localRecords().empty());
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(tolvane::testing::readFile(aside.front()).find("totalSec"), std::string::npos);
    playtime->beginSession("steam:2");
    playtime->flushWrites();
    // Still one: the new write produced a readable file and set nothing further aside.
    EXPECT_EQ(asideFiles().size(), 1u);
}

// Of the four records, steam:1 lacks its seconds and steam:2 has a date that doesn't parse, so two
// remain. An unknown field such as extra does not cost steam:3 its record.
TEST_F(PlaytimeTrackerTest, OneBadRecordCostsOnlyItself) {
    folder_.write(kPlaytimeFile, R"({
  "local:\/games\/a.exe": {"lastPlayed": "2026-03-01T10:00:00Z", "totalSeconds": 600},
  "steam:1": {"lastPlayed": "2026-03-02T10:00:00Z"},
  "steam:2": {"lastPlayed": "yesterday", "totalSeconds": 5},
  "steam:3": {"lastPlayed": "2026-03-03T10:00:00Z", "totalSeconds": 90, "extra": true}
})");
    auto playtime = tracker();
    const PlaytimeRecords& records = playtime->localRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.at("local:/games/a.exe").totalSeconds, 600);
    EXPECT_EQ(records.at("local:/games/a.exe").lastPlayed, model::parseIso8601("2026-03-01T10:00:00Z"));
    EXPECT_EQ(records.at("steam:3").totalSeconds, 90);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(tolvane::testing::readFile(aside.front()).find("yesterday"), std::string::npos);
    // The original stays until the next write, which keeps every record that decoded.
    playtime->beginSession("steam:4");
    playtime->flushWrites();
    EXPECT_EQ(storedSeconds("local:/games/a.exe"), 600);
    EXPECT_EQ(storedSeconds("steam:3"), 90);
    // The file is rewritten from the decoded records, so a field the tracker doesn't know
    // disappears with the first write.
    EXPECT_EQ(tolvane::testing::readFile(file()).find("extra"), std::string::npos);
}

TEST_F(PlaytimeTrackerTest, SessionOpenAtQuitIsOnDiskWhenTheEventLoopEnds) {
    auto playtime = tracker();
    playtime->beginSession("steam:7");
    clock_.advance(30s);
    // The application's own quit: the event loop ends and announces it before returning.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_FALSE(playtime->activeSessionKey());
    // Read without flushWrites on purpose: the write made at quit must be finished by the time
    // exec() returns.
    EXPECT_EQ(storedSeconds("steam:7"), 30);
}

// A process killed during a session (kill -9, a crash, a power loss) never ends it: the file keeps what the
// last checkpoint credited, at most one checkpoint interval short of the time played.
TEST_F(PlaytimeTrackerTest, AProcessKilledMidSessionKeepsItUpToTheLastCheckpoint) {
    EXPECT_EQ(PlaytimeTracker::kCheckpointInterval, 60s);
    {
        auto playtime = tracker();
        playtime->beginSession("steam:10");
        clock_.advance(60s);
        playtime->checkpoint();
        clock_.advance(45s);  // killed here, 105 s in
        // Settles pending writes without ending the session. The tracker is then destroyed with
        // the session open, and its destructor must not credit the last 45 s either, or 105 would
        // be stored.
        playtime->flushWrites();
    }
    EXPECT_EQ(storedSeconds("steam:10"), 60);
    auto restarted = tracker();
    EXPECT_FALSE(restarted->activeSessionKey());
    EXPECT_EQ(restarted->localMinutes("steam:10"), 1);

    // Ended normally, the whole session is credited once, the checkpoint included.
    restarted->beginSession("steam:10");
    clock_.advance(90s);
    restarted->checkpoint();
    clock_.advance(30s);
    restarted->endActiveSession(true);
    // The end replaces the checkpoint's 90 s with the full 120 s, giving 180 with the 60 s from
    // before; adding both would give 270.
    EXPECT_EQ(storedSeconds("steam:10"), 60 + 120);
}

TEST_F(PlaytimeTrackerTest, ACheckpointHoldsOnlyASessionWhoseGameWasSeenAndAnUncreditedEndTakesItBack) {
    auto playtime = tracker();
    playtime->beginSession("steam:10", PlaytimeTracker::GameRuns::notYetSeen);
    clock_.advance(70s);
    playtime->checkpoint();
    playtime->flushWrites();
    EXPECT_EQ(storedSeconds("steam:10"), -1) << "a launcher that has not started the game yet is no play time";
    playtime->noteGameSeen("steam:10");
    // Once the game is seen, the checkpoint credits from the session's start, so the 70 s spent
    // waiting are included.
    playtime->checkpoint();
    playtime->flushWrites();
    EXPECT_EQ(storedSeconds("steam:10"), 70);
    // The clock set back before the end: the session is not credited, and the checkpoint's credit goes with it.
    clock_.advance(-100s);
    playtime->endActiveSession(false);
    playtime->flushWrites();
    // The clock now stands 30 s before the start, so the 70 s are withdrawn. The record itself
    // stays, which is why this reads 0 and not -1.
    EXPECT_EQ(storedSeconds("steam:10"), 0);
}

}  // namespace
}  // namespace tolvane::app::launch
