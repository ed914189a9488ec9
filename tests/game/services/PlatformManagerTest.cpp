/*
 * Drives PlatformManager against scripted game services, a recorder, a browser and a display, then
 * compares the calls they kept and the lines that reached the log. A typical test wakes the
 * managers with AddManagers and lets SignInFrames run four frames, in which registration, sign-in
 * and the offline pass follow one another. Answers are handed out by Poll at the start of a frame,
 * so a request made in a test is answered in the next Frame. NextRun replaces the world and the
 * scripted game services but keeps the store, log, recorder, browser and display, so tests that
 * loop over runs clear what they compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "PlatformTestWorld.h"

using namespace servicestest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Matches whole lines, not parts of them, and returns an int so that it compares with int values
// without a signedness mismatch.
int Count(const std::vector<std::string>& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

TEST_F(PlatformTestWorld, RegistersTheTablesOnceAndSignsInWithItsLogLines) {
  AddManagers(AllSwitchesOn);
  SignInFrames();
  // The list is exact, so a second registration would show up as a fourth call. The numbers are
  // the sizes of the two tables checked below: 1 leaderboard and 14 achievements.
  EXPECT_THAT(games->Calls(), ElementsAre("Initialise 1 14", "Authenticate", "RequestAchievements"));
  const engine::ScoreServiceDescriptor& d = games->Descriptor();
  ASSERT_EQ(d.leaderboards.size(), 1u);
  EXPECT_EQ(d.leaderboards[0].id, "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(d.leaderboards[0].description, "Total");
  EXPECT_EQ(d.leaderboards[0].gameCenterId, "ios.total");
  EXPECT_EQ(d.leaderboards[0].googlePlayId, "gp.total");
  EXPECT_TRUE(d.leaderboards[0].higherIsBetter);
  ASSERT_EQ(d.achievements.size(), 14u);
  EXPECT_EQ(d.achievements[13].id, "00000000-0000-0000-0000-000000000013");
  EXPECT_EQ(d.achievements[13].gameCenterId, "ios.13");
  EXPECT_EQ(d.achievements[13].googlePlayId, "gp.13");
  EXPECT_EQ(d.achievements[13].completedAtPercent, 100);
  EXPECT_FALSE(d.achievements[13].incremental);
  EXPECT_TRUE(platform->dataRegistered);
  EXPECT_EQ(platform->achievements.size(), 14u);
  EXPECT_THAT(log.lines, ElementsAre("Authenticated: True", "Authenticated as: Player", "Got Achievement count: 0"));
  EXPECT_TRUE(platform->IsAuthenticated());

  log.lines.clear();
  // The scripted services answered with no achievements during sign-in, so the callback is called
  // by hand to reach its other paths: one line per achievement on success, and a single error line
  // with no count on failure.
  platform->RequestAchievementsCallback({{platform->GameId(3), 100}, {platform->GameId(12), 50}}, true, "");
  platform->RequestAchievementsCallback({}, false, "offline");
  EXPECT_THAT(log.lines, ElementsAre("Got Achievement count: 2",
                                     "Achievement 00000000-0000-0000-0000-000000000003 PercentCompleted 100",
                                     "Achievement 00000000-0000-0000-0000-000000000012 PercentCompleted 50",
                                     "Request Achievements Error: offline"));
}

// Registration, sign-in and the achievement request form a chain in which a failed step keeps the
// next from being asked. The third case has an empty error text, which must add no blank line to
// the log.
TEST_F(PlatformTestWorld, AFailedRegistrationOrSignInIsLoggedAndStopsTheChain) {
  struct Case {
    const char* name;
    engine::ScriptedGameServices::Outcome initialise, signIn;
    std::vector<std::string> lines, calls;
  } cases[] = {
      {"registration fails", {false, "no game services"}, {}, {"no game services"}, {"Initialise 1 14"}},
      {"sign-in refused",
       {},
       {false, "cancelled"},
       {"Authenticated: False", "cancelled"},
       {"Initialise 1 14", "Authenticate"}},
      {"sign-in fails silently", {}, {false, ""}, {"Authenticated: False"}, {"Initialise 1 14", "Authenticate"}},
  };
  for (const Case& c : cases) {
    store.Set("CANDYTOTAL", "50");  // earned, but never reported without a player
    NextRun();
    // The outcomes have to be set after NextRun, which makes a new services object, and before the
    // frames that ask for them.
    games->SetInitialiseOutcome(c.initialise);
    games->SetSignInOutcome(c.signIn);
    log.lines.clear();
    AddManagers(AllSwitchesOn);
    SignInFrames();
    EXPECT_EQ(log.lines, c.lines) << c.name;
    EXPECT_EQ(games->Calls(), c.calls) << c.name;
    EXPECT_FALSE(platform->IsAuthenticated()) << c.name;
  }
}

TEST_F(PlatformTestWorld, NotSignedInNothingIsReportedAndNoPageOpens) {
  games->SetSignInOutcome({false, "cancelled"});
  AddManagers(AllSwitchesOn);
  SignInFrames();
  // Drops the registration and sign-in calls, so that the empty list at the end speaks for the
  // five requests below alone.
  games->ClearCalls();
  platform->ReportAchievement(platform->GameId(0));
  platform->ReportScore(15000, platform->GameId(0));
  platform->ShowLeaderboards();
  platform->ShowLeaderboard(platform->GameId(0));
  platform->ShowAchievements();
  Frames(2);
  EXPECT_THAT(games->Calls(), IsEmpty());
}

TEST_F(PlatformTestWorld, AchievementsSwitchOffStopsEveryReportButNotThePages) {
  // Both values would earn achievements in the offline pass, so the test covers that pass as well
  // as the direct report below.
  store.Set("CANDYTOTAL", "50");
  store.Set("BOSS1", "1");
  AddManagers([](game::Parameters& p) { p.leaderboards = true; });
  SignInFrames();
  platform->ReportAchievement(platform->GameId(7));
  platform->ShowAchievements();
  // This call takes no id, yet the service is asked for one particular leaderboard, the single one
  // registered.
  platform->ShowLeaderboards();
  platform->ReportScore(1500, platform->GameId(0));
  Frame();
  EXPECT_THAT(games->ReportedAchievements(), IsEmpty());
  EXPECT_THAT(games->Calls(), Contains("ShowAchievements"));
  EXPECT_THAT(games->Calls(), Contains("ShowLeaderboard 00000000-0000-0000-0000-000000000000"));
  EXPECT_THAT(games->Calls(), Contains("ReportScore 00000000-0000-0000-0000-000000000000 1500"));
  // One line for each of the two pages opened above.
  EXPECT_EQ(Count(log.lines, "Show Native Page: True"), 2);
}

TEST_F(PlatformTestWorld, LeaderboardsSwitchOffStopsScoresOnly) {
  AddManagers([](game::Parameters& p) { p.achievements = true; });
  SignInFrames();
  games->ClearCalls();
  platform->ReportScore(1500, platform->GameId(0));
  platform->ReportAchievement(platform->GameId(7));
  // The caller passes just an id; the manager adds the 100 percent.
  EXPECT_THAT(games->Calls(), ElementsAre("ReportAchievement 00000000-0000-0000-0000-000000000007 100"));
}

// The stored progress at sign-in, and the achievements it re-reports.
TEST_F(PlatformTestWorld, TheOfflinePassReportsWhatTheStoredProgressHasEarned) {
  // The rows sit on both sides of the limits: 999 deaths earn achievement 0 and 1000 add 13, 9
  // bugs earn nothing and 10 earn 6. A boss counts when its marker is exactly 1, so "yes" and "11"
  // are refused and bosses 1 and 3 give 7 and 9.
  struct Case {
    const char* name;
    std::map<std::string, std::string> stored;
    std::vector<int> reported;
  } cases[] = {
      {"fresh progress", {}, {}},
      {"CANDYTOTAL 35", {{"CANDYTOTAL", "35"}}, {1, 2, 3}},
      {"CANDYTOTAL 50", {{"CANDYTOTAL", "50"}}, {1, 2, 3, 4, 5}},
      {"DEATHSHARD 0", {{"DEATHSHARD", "0"}}, {}},
      {"DEATHSHARD 999", {{"DEATHSHARD", "999"}}, {0}},
      {"DEATHSHARD 1000", {{"DEATHSHARD", "1000"}}, {0, 13}},
      {"BUGSKILLED 9", {{"BUGSKILLED", "9"}}, {}},
      {"BUGSKILLED 10", {{"BUGSKILLED", "10"}}, {6}},
      {"bosses: markers are exactly 1", {{"BOSS1", "1"}, {"BOSS2", "yes"}, {"BOSS3", "1"}, {"BOSS4", "11"}}, {7, 9}},
      {"PLAYS 49", {{"PLAYS", "49"}}, {}},
      {"PLAYS 50 and REPLAY", {{"PLAYS", "50"}, {"REPLAY", "1"}}, {11, 12}},
  };
  for (const Case& c : cases) {
    // The store survives NextRun, so without this the counters of one case would earn achievements
    // in the next.
    store.DeleteAll();
    for (const auto& [key, value] : c.stored) store.Set(key, value);
    NextRun();
    AddManagers(AllSwitchesOn);
    SignInFrames();
    std::vector<std::string> want;
    for (int i : c.reported) want.push_back(game::PlatformManager::GameId(i));
    // Comparing whole vectors also checks the order of the reports and that none is sent twice.
    EXPECT_EQ(games->ReportedAchievements(), want) << c.name;
    // Shows that the answers to the reports arrived within the frames of SignInFrames too.
    EXPECT_EQ(Count(log.lines, "Report Achievement Done: True"), int(want.size())) << c.name;
    log.lines.clear();
  }
}

// A counter damaged outside the game reads as absent (0), with one line in the
// log, and the game goes on.
TEST_F(PlatformTestWorld, AStoredCounterThatIsNoNumberReadsAsAbsent) {
  AddManagers(AllSwitchesOn);
  Frames(2);
  store.Set("PLAYS", "lots");
  // Three direct reads and then three more frames must together leave a single log line, so the
  // complaint is made once and not at each read.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform->StoredCount("PLAYS"), 0);
  const std::string error = gametest::DataErrorOf([&] { Frames(3); });
  EXPECT_EQ(error, "(no error)");
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("\"PLAYS\"") != std::string::npos; }),
            1);
}

TEST_F(PlatformTestWorld, AnswersNeverArriveInsideTheCall) {
  AddManagers(AllSwitchesOn);
  Frame();
  // Frame polls before it runs the world, so the registration asked during this first frame still
  // waits for the next poll.
  EXPECT_EQ(games->PendingAnswers(), 1u);  // registration, asked at start
  EXPECT_THAT(games->Calls(), ElementsAre("Initialise 1 14"));
  SignInFrames();
  log.lines.clear();
  platform->ReportAchievement(platform->GameId(7));
  platform->ReportScore(1500, platform->GameId(0));
  platform->ShowAchievements();
  EXPECT_THAT(log.lines, IsEmpty());
  // The poll in this frame delivers all three answers in the order they were asked.
  Frame();
  EXPECT_THAT(log.lines,
              ElementsAre("Report Achievement Done: True", "Report Score Done: True", "Show Native Page: True"));
}

TEST_F(PlatformTestWorld, FailedReportsAndPagesLogTheirErrors) {
  AddManagers(AllSwitchesOn);
  SignInFrames();
  // Set after sign-in, so that only the requests below fail. One outcome serves achievements and
  // scores alike, and each failure logs its result line followed by the error text.
  games->SetReportOutcome({false, "server busy"});
  games->SetPageOutcome({false, "no page"});
  log.lines.clear();
  platform->ReportAchievement(platform->GameId(7));
  platform->ReportScore(1500, platform->GameId(0));
  platform->ShowLeaderboards();
  Frame();
  EXPECT_THAT(log.lines, ElementsAre("Report Achievement Done: False", "server busy", "Report Score Done: False",
                                     "server busy", "Show Native Page: False", "no page"));
}

TEST_F(PlatformTestWorld, AManagerGoneBeforeItsAnswerNeverHearsIt) {
  AddManagers(AllSwitchesOn);
  Frame();
  // The registration's answer is still pending when its asker goes. Had it been delivered, the
  // chain would have gone on to Authenticate or written to the log, working on a component that no
  // longer exists.
  world->Destroy(platform->gameObject());
  Frames(3);
  EXPECT_THAT(games->Calls(), ElementsAre("Initialise 1 14"));
  EXPECT_THAT(log.lines, IsEmpty());
}

// ------------------------------------------------------------------ recording

TEST_F(PlatformTestWorld, WithoutRecordingSupportNoRecordingCallDoesAnything) {
  // Covers both ways of lacking support: a service that says it has none, and a null service
  // pointer. The fixture's recorder exists in either case, so its empty call list can be checked
  // both times.
  for (bool serviceExists : {true, false}) {
    NextRun({.recording = serviceExists});
    recording.SetSupported(false);
    AddManagers([](game::Parameters& p) {
      AllSwitchesOn(p);
      p.debugRecording = true;
    });
    SignInFrames();
    log.lines.clear();
    platform->StartRecording();
    platform->PauseRecording();
    platform->ResumeRecording();
    platform->StopRecording();
    // Resetting is a stop followed by a start, which is why the expected log has a second
    // "Recording stopped" and ends with "Recording started".
    platform->ResetRecording();
    platform->ShowRecordingModal(7, 12345);
    platform->PlayLastRecording();
    Frame();
    EXPECT_THAT(recording.Calls(), IsEmpty());
    EXPECT_THAT(recording.Metadata(), IsEmpty());
    EXPECT_FALSE(platform->CanShareRecording());
    // The debug lines are written either way.
    EXPECT_THAT(log.lines, ElementsAre("Recording started", "Recording paused", "Recording resumed",
                                       "Recording stopped", "Recording stopped", "Recording started"));
  }
}

TEST_F(PlatformTestWorld, RecordingFollowsTheServiceState) {
  recording.SetSupported(true);
  AddManagers();
  Frame();
  platform->StartRecording();
  platform->StartRecording();   // recording already
  platform->ResumeRecording();  // not paused
  platform->PauseRecording();
  platform->PauseRecording();  // paused already
  platform->StopRecording();   // stops while paused
  platform->StopRecording();   // idle
  platform->ResetRecording();  // stop (nothing to stop), start
  // Four of the eight calls reach the service; the others do not fit its state at that moment. The
  // reset adds just a Start, because its stop finds nothing running.
  EXPECT_THAT(recording.Calls(), ElementsAre("Start", "Pause", "Stop", "Start"));
  EXPECT_TRUE(recording.IsRecording());

  recording.SetSupported(true, false);  // supported, cannot record now: stopping still works
  // The recorder is still running from the reset above. The pause and the start are held back
  // while it cannot record, and the stop alone gets through.
  platform->PauseRecording();
  platform->StopRecording();
  platform->StartRecording();
  EXPECT_THAT(recording.Calls(), ElementsAre("Start", "Pause", "Stop", "Start", "Stop"));
}

TEST_F(PlatformTestWorld, TheSharingDialogGetsLevelAndScoreAndItsUploadEarnsTheAchievement) {
  recording.SetSupported(true);
  // Makes the recorder finish an upload by itself once the dialog is shown; the next poll delivers
  // it.
  recording.SetUploadOnShare(true);
  AddManagers(AllSwitchesOn);
  SignInFrames();
  EXPECT_TRUE(platform->CanShareRecording());
  platform->ShowRecordingModal(7, 12345);
  // The order matters: level and score are set before the dialog opens.
  EXPECT_THAT(recording.Calls(),
              ElementsAre("SetMetadata level_num 7", "SetMetadata score 12345", "ShowSharingDialog"));
  EXPECT_EQ(store.Get("REPLAY"), "");  // the upload comes later
  Frame();
  EXPECT_EQ(store.Get("REPLAY"), "1");
  EXPECT_THAT(games->ReportedAchievements(), ElementsAre(game::PlatformManager::kReplayAchievement));
}

TEST_F(PlatformTestWorld, AnUploadWhileSignedOutIsStoredAndReportedAtTheNextSignIn) {
  games->SetSignInOutcome({false, "no network"});
  recording.SetSupported(true);
  AddManagers(AllSwitchesOn);
  SignInFrames();
  // The upload ends while nobody is signed in. The marker in the store is then the one trace of it
  // that outlives this run.
  recording.CompleteUpload(42);
  Frame();
  EXPECT_EQ(store.Get("REPLAY"), "1");
  EXPECT_THAT(games->ReportedAchievements(), IsEmpty());

  // The new services object has the default sign-in outcome, which succeeds, so the offline pass
  // finds the marker and reports it.
  NextRun();
  AddManagers(AllSwitchesOn);
  SignInFrames();
  EXPECT_THAT(games->ReportedAchievements(), ElementsAre(game::PlatformManager::kReplayAchievement));
}

// ------------------------------------------------------------------ share, review, display

TEST_F(PlatformTestWorld, StartSetsTheFrameRateAndVsync) {
  AddManagers();
  Frame();
  // No choice is stored here, so this is the default pace.
  EXPECT_THAT(display.calls, ElementsAre("rate 60", "vsync 1"));
  platform->SetFrameRate();
  // Calling it again repeats both requests even though nothing changed: two from the start and two
  // more make four.
  EXPECT_EQ(display.calls.size(), 4u);
}

// The player's stored choice paces the display from the start.
TEST_F(PlatformTestWorld, StartPacesTheDisplayAsThePlayerChose) {
  // A positive number sets that rate with vsync on. The word vsync lifts the rate limit and keeps
  // vsync, while 0 switches both off. Text that is no number and negative values fall back to 60.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"144", {"rate 144", "vsync 1"}}, {"30", {"rate 30", "vsync 1"}}, {"vsync", {"rate 0", "vsync 1"}},
      {"0", {"rate 0", "vsync 0"}},     {"fast", {"rate 60", "vsync 1"}}, {"-5", {"rate 60", "vsync 1"}}};
  for (const auto& [choice, calls] : cases) {
    // The choice must be stored before the managers start, as that is when it is applied.
    store.Set("FRAMERATE", choice);
    display.calls.clear();
    NextRun();
    AddManagers();
    Frame();
    EXPECT_EQ(display.calls, calls) << choice;
  }
}

TEST_F(PlatformTestWorld, SharePostSendsThePromotionalPictureWithTheTextsOfTheLanguage) {
  // The fixture sets the system language to "en", so the Spanish texts below prove that this
  // switch takes precedence.
  AddManagers([](game::Parameters& p) { p.languageSelection = game::Base::LanguageSelection::es; });
  Frame();
  platform->SharePost();
  ASSERT_EQ(games->SharedPictures().size(), 1u);
  const engine::SharedPicture& post = games->SharedPictures()[0];
  EXPECT_EQ(post.fileName, "Nubbo");
  EXPECT_EQ(post.text, "¡Corre, Nubbo!");
  EXPECT_EQ(post.title, "Nubbo");
  EXPECT_EQ(post.description, "Un corredor dulce.");
  ASSERT_GT(post.png.size(), 8u);
  // A PNG file starts with one non-text byte and then the letters PNG, hence the offset of 1. The
  // fixture's picture is an SVG, so it has been drawn and encoded on the way.
  EXPECT_EQ(std::string(post.png.begin() + 1, post.png.begin() + 4), "PNG");

  platform->promoImage = "ui/NoSuchPromo";
  // A missing picture must raise an error that names it, not send a post without one.
  EXPECT_NE(gametest::DataErrorOf([&] { platform->SharePost(); }).find("ui/NoSuchPromo"), std::string::npos);
}

TEST_F(PlatformTestWorld, RateAppAndTheWebSiteOpenTheMakersAddress) {
  AddManagers();
  Frame();
  platform->RateApp();
  platform->VisitWebsite();
  EXPECT_THAT(games->Calls(), Contains("OpenReviewPage https://nubbo.example.org/"));
  // A single entry, from VisitWebsite: with game services present the review page does not go
  // through the browser.
  EXPECT_THAT(browser.Opened(), ElementsAre("https://nubbo.example.org/"));

  NextRun({.games = false});  // no game services: the browser stands in for the review page
  AddManagers();
  Frame();
  platform->RateApp();
  // The browser is kept across NextRun, so the first entry is from the earlier run and the second
  // from RateApp.
  EXPECT_THAT(browser.Opened(), ElementsAre("https://nubbo.example.org/", "https://nubbo.example.org/"));
}

// ------------------------------------------------------------------ on the desktop's own services

TEST_F(PlatformTestWorld, OnTheDesktopEarnedAchievementsAreKeptAndShownOnTheirPage) {
  engine::LocalGameServicesSettings settings;
  settings.databaseFile = dir.path / "services.sqlite3";
  settings.playerName = "Ana";
  settings.sharedFolder = dir.path / "Pictures";
  // Lives in the test body while the world is a fixture member that would be destroyed later, so
  // the world has to be reset by hand at the end.
  engine::LocalGameServices local(settings, &browser);
  store.Set("CANDYTOTAL", "35");
  // Build comes first because AttachWorld needs the world it makes. AddManagers then uses that
  // same world, as it builds one only when there is none. The override also makes Frame poll these
  // services instead of the scripted ones.
  Build({.gamesOverride = &local});
  local.AttachWorld(world.get());
  AddManagers(AllSwitchesOn);
  SignInFrames();
  EXPECT_THAT(log.lines, Contains("Authenticated as: Ana"));
  // A candy total of 35 earns achievements 1, 2 and 3, the same three that the page counts out of
  // 14 below.
  EXPECT_EQ(Count(log.lines, "Report Achievement Done: True"), 3);

  platform->ReportScore(15000, platform->GameId(0));
  platform->ShowAchievements();
  Frame();
  ASSERT_NE(local.OpenPage(), nullptr);
  EXPECT_THAT(local.OpenPage()->Texts(), Contains("Achievements  3 / 14"));
  EXPECT_EQ(local.LeaderboardPage(platform->GameId(0)).lines.at(0).right, "15000");
  world.reset();  // before the services it borrows
}
