/*
 * Runs LocalGameServices against a database in a temporary folder and a World with scripted input
 * and a recording renderer. Requests are made directly, but their answers are delivered by Poll,
 * which the fixture calls ahead of each world frame; a test therefore asks, runs a frame and then
 * looks at what was heard. Replacing the service object while the folder stays shows what is
 * stored and what belongs to one player. The page tests use the world itself, because an open page
 * is an object in it that reads the same taps and keys as the game.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/TextLabel.h"
#include "engine/resources/Resources.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/RecordingWebBrowser.h"
#include "engine/services/ServicesPage.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

using TempFolder = testsupport::TempFolder;

// What an answer said, and whether it has come.
struct Heard {
  // Both start false, so came is what tells a refusal from no answer yet.
  bool came = false, succeeded = false;
  std::string error;
  // The callback writes through this, so the Heard must stay where it is until the frame that
  // delivers the answer has run.
  engine::GameServices::Answer Answer() {
    return [this](bool ok, const std::string& message) {
      came = true;
      succeeded = ok;
      error = message;
    };
  }
};

engine::ProjectSettings Settings() {
  engine::ProjectSettings s;
  s.sortingLayers = {"Background", "Default", "UI"};
  return s;
}

// The achievement order matters: the achievements page lists them in it, so First Splat is its
// first line even when ach-2 was earned earlier.
engine::ScoreServiceDescriptor Descriptor() {
  engine::ScoreServiceDescriptor d;
  d.leaderboards.push_back({"board-0", "Total score", "ios.total", "gp.total"});
  d.achievements.push_back({"ach-0", "First Splat", "Splat once.", 100, false, "ios.0", "gp.0"});
  d.achievements.push_back({"ach-1", "Sugar Rush", "Find 10 candy bars.", 100, false, "ios.1", "gp.1"});
  d.achievements.push_back({"ach-2", "Boss", "Beat the boss.", 100, false, "ios.2", "gp.2"});
  return d;
}

// The world is given pointers to the clock, input, renderer and resources, so they are declared
// before it. The service comes last and is destroyed first, while the world and browser it was
// given still exist.
struct LocalServices : ::testing::Test {
  TempFolder folder;
  engine::VirtualClock clock;
  engine::ComponentRegistry registry;
  engine::Resources resources{{fs::path(SOURCE_ASSETS_DIR)}};
  engine::ScriptedInputSource input;
  engine::RecordingRenderBackend renderer;
  engine::RecordingWebBrowser browser;
  engine::World world{engine::Services{&clock, &input, &renderer, nullptr, nullptr, &resources}, Settings(), registry};
  std::unique_ptr<engine::LocalGameServices> services;

  LocalServices() {
    engine::GameObject& camera = world.CreateObject("Camera");
    camera.tag = "MainCamera";
    // Away from the origin, and with a view size of its own, so that the page test can tell
    // whether a page follows the camera in place and scale.
    camera.transform().SetPosition({40, 3, -10});
    camera.AddComponent<engine::Camera>().orthographicSize = 4;
    Open("Tester");
  }

  void Open(const std::string& player) {
    // The old service goes before the new one opens the same database file. The folder is kept, so
    // scores and achievements carry over, but the new service has to be registered and signed in
    // again.
    services.reset();
    engine::LocalGameServicesSettings s;
    s.databaseFile = folder.path / "data" / "services.sqlite3";
    s.playerName = player;
    s.sharedFolder = folder.path / "Pictures";
    services = std::make_unique<engine::LocalGameServices>(s, &browser);
    services->AttachWorld(&world);
  }

  void Frame() {
    // Poll comes first, so that behaviours updated in this frame already see the effects of the
    // answers.
    services->Poll();
    world.Frame();
  }

  // Registers and signs in, answering through frames as the game would.
  void SignIn() {
    // Both are answered by the two frames below, before these locals go out of scope. A failed
    // ASSERT_TRUE leaves only this method, and the calling test goes on.
    Heard registered, signedIn;
    services->Initialise(Descriptor(), registered.Answer());
    Frame();
    services->Authenticate(signedIn.Answer());
    Frame();
    ASSERT_TRUE(registered.succeeded && signedIn.succeeded) << registered.error << signedIn.error;
  }

  // Adds a press without a release. Callers pass world.time.frameCount just before Frame(), which
  // is the number of the frame about to run.
  void Tap(std::uint64_t frame) { input.Add({frame, engine::ScriptedInputSource::Kind::Down, true, {}}); }
};

}  // namespace

TEST_F(LocalServices, AnswersComeAtALaterFrameNeverInsideTheCall) {
  Heard registered, signedIn, reported;
  services->Initialise(Descriptor(), registered.Answer());
  EXPECT_FALSE(registered.came);
  Frame();
  EXPECT_TRUE(registered.came && registered.succeeded);

  services->Authenticate(signedIn.Answer());
  EXPECT_FALSE(signedIn.came);
  // Signing in takes effect with its answer and not with the call.
  EXPECT_FALSE(services->IsAuthenticated());
  Frame();
  EXPECT_TRUE(signedIn.came && signedIn.succeeded);
  EXPECT_TRUE(services->IsAuthenticated());
  EXPECT_EQ(services->UserName(), "Tester");

  services->ReportAchievement("ach-1", 100, reported.Answer());
  EXPECT_FALSE(reported.came);
  Frame();
  EXPECT_TRUE(reported.came && reported.succeeded);
}

TEST_F(LocalServices, RefusesWhenNotSignedInAndForUnknownNames) {
  Heard early, unknownBoard, unknownAchievement;
  services->Initialise(Descriptor(), {});
  // Asked after registering but before signing in; the one frame below delivers the answers to
  // both requests.
  services->ReportScore("board-0", 10, early.Answer());
  Frame();
  EXPECT_FALSE(early.succeeded);
  EXPECT_EQ(early.error, "not signed in");

  // Registers the same descriptor a second time on the same service, which has to succeed as well.
  SignIn();
  services->ReportScore("board-9", 10, unknownBoard.Answer());
  services->ReportAchievement("ach-9", 100, unknownAchievement.Answer());
  Frame();
  EXPECT_FALSE(unknownBoard.succeeded);
  EXPECT_FALSE(unknownAchievement.succeeded);
  EXPECT_EQ(unknownAchievement.error, "unknown achievement ach-9");
  // The board exists but is still empty, so the score of 10 refused earlier was not kept either.
  EXPECT_THAT(services->LeaderboardPage("board-0").lines.front().left, "No scores yet");
}

TEST_F(LocalServices, KeepsTheBestScoreAndEarnedAchievementsAcrossReopening) {
  SignIn();
  // The best score is neither first nor last, so keeping the first, 1500, or the latest, 1999,
  // would fail the check for 2000.
  for (int score : {1500, 900, 2000, 1999}) services->ReportScore("board-0", score, {});
  services->ReportAchievement("ach-2", 100, {});
  services->ReportAchievement("ach-0", 50, {});
  services->ReportAchievement("ach-0", 100, {});
  services->ReportAchievement("ach-2", 20, {});  // never lowers
  Frame();
  // A second player in the same database: the higher score must join the board without replacing
  // the first player's, and the achievements read back later must be those of Tester.
  Open("Other");
  SignIn();
  services->ReportScore("board-0", 2500, {});
  Frame();

  Open("Tester");
  SignIn();
  std::vector<engine::AchievementProgress> got;
  bool came = false;
  services->RequestAchievements([&](const std::vector<engine::AchievementProgress>& list, bool ok, const std::string&) {
    // Takes the value of ok, so the assertion below covers both that the answer came and that it
    // was a success.
    came = ok;
    got = list;
  });
  Frame();
  ASSERT_TRUE(came);
  // ach-1 was never reported and is absent here. ach-2 comes first because it was reported and
  // completed before ach-0, although the descriptor lists it last.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].id, "ach-2");
  EXPECT_EQ(got[0].percentComplete, 100);
  EXPECT_EQ(got[1].id, "ach-0");
  EXPECT_EQ(got[1].percentComplete, 100);

  const engine::PageContent board = services->LeaderboardPage("board-0");
  EXPECT_EQ(board.title, "Total score");
  ASSERT_EQ(board.lines.size(), 2u);
  EXPECT_EQ(board.lines[0].left, "1.  Other");
  EXPECT_EQ(board.lines[0].right, "2500");
  // The highlight marks the signed-in player's own line, wherever it ranks.
  EXPECT_FALSE(board.lines[0].highlighted);
  EXPECT_EQ(board.lines[1].left, "2.  Tester");
  EXPECT_EQ(board.lines[1].right, "2000");
  EXPECT_TRUE(board.lines[1].highlighted);

  const engine::PageContent page = services->AchievementsPage();
  // Unlike the requested list, the page shows every registered achievement: two of the three are
  // unlocked, and Sugar Rush appears as Locked.
  EXPECT_EQ(page.title, "Achievements  2 / 3");
  ASSERT_EQ(page.lines.size(), 3u);
  EXPECT_EQ(page.lines[0].left, "First Splat");
  EXPECT_EQ(page.lines[0].detail, "Splat once.");
  EXPECT_EQ(page.lines[0].right, "Unlocked");
  EXPECT_EQ(page.lines[1].right, "Locked");
  EXPECT_FALSE(page.lines[1].highlighted);
}

TEST_F(LocalServices, APageOverlaysTheGameAndATapOrTheBackKeyClosesIt) {
  engine::GameObject& sceneLabel = world.CreateObject("Score");
  sceneLabel.AddComponent<engine::TextLabel>().SetText("scene text");
  SignIn();
  services->ReportAchievement("ach-0", 100, {});
  Frame();

  Heard shown;
  services->ShowAchievements(shown.Answer());
  // The page opens within the call itself; only the answer waits for the next frame.
  ASSERT_NE(services->OpenPage(), nullptr);
  EXPECT_FALSE(shown.came);
  Frame();
  EXPECT_TRUE(shown.succeeded);
  engine::ServicesPage* page = services->OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_THAT(page->Texts(), Contains("Achievements  1 / 3"));
  EXPECT_THAT(page->Texts(), Contains("Unlocked"));
  // Drawn after the scene, in front of the camera wherever it is.
  std::vector<std::string> texts;
  // The calls are in drawing order, so the page's closing hint as the last text means that the
  // page covers the scene's label.
  for (const auto& call : renderer.Calls())
    if (call.kind == engine::RecordingRenderBackend::Kind::Text) texts.push_back(call.name);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "scene text");
  EXPECT_EQ(texts.back(), "Tap to close");
  const engine::Vec3 at = page->transform().Position();
  EXPECT_FLOAT_EQ(at.x, 40);
  EXPECT_FLOAT_EQ(at.y, 3);
  EXPECT_FLOAT_EQ(page->transform().LocalScale().y, 0.5f);  // the camera shows half the reference height

  // A widget made before the page still sees it open in the frame of the closing tap.
  struct Widget : engine::Behaviour {
    bool sawPageOnTap = false;
    std::string_view TypeName() const override { return "Widget"; }
    void Update() override {
      if (world().GetInput().GetPointerDown()) sawPageOnTap = engine::ServicesPage::IsOpen(world());
    }
  };
  Widget& widget = world.CreateObject("Widget").AddComponent<Widget>();
  // Lets the widget start before the tap is scheduled for the following frame.
  Frame();
  Tap(world.time.frameCount);
  Frame();
  // During that one frame the widget's Update still found the page open, and after it the page is
  // gone. If it vanished earlier, a widget updated later could take the closing tap as meant for
  // itself.
  EXPECT_TRUE(widget.sawPageOnTap);
  EXPECT_EQ(services->OpenPage(), nullptr);
  EXPECT_EQ(world.Find("ServicesPage"), nullptr);
  EXPECT_FALSE(engine::ServicesPage::IsOpen(world));

  services->ShowLeaderboard("board-0", {});
  ASSERT_NE(services->OpenPage(), nullptr);
  // A frame without input leaves the page open, so it is the key below that closes it.
  Frame();
  ASSERT_NE(services->OpenPage(), nullptr);
  input.Add({world.time.frameCount, engine::ScriptedInputSource::Kind::Back, true, {}});
  Frame();
  EXPECT_EQ(services->OpenPage(), nullptr);
}

TEST_F(LocalServices, TheTouchThatOpensAPageDoesNotCloseIt) {
  SignIn();
  struct Opener : engine::Behaviour {
    engine::LocalGameServices* services = nullptr;
    std::string_view TypeName() const override { return "Opener"; }
    void Update() override {
      // Opens the page in the middle of a frame whose pointer press is still reported. A page that
      // took that press as its own would close again at once.
      if (world().GetInput().GetPointerDown()) services->ShowLeaderboard("board-0", {});
    }
  };
  world.CreateObject("Button").AddComponent<Opener>().services = services.get();
  Frame();  // the button starts
  Tap(world.time.frameCount);
  Frame();
  ASSERT_NE(services->OpenPage(), nullptr);
  // No further tap is scheduled, so nothing in these frames may close the page.
  Frame();
  Frame();
  EXPECT_NE(services->OpenPage(), nullptr);
}

TEST_F(LocalServices, ADatabaseThatCannotBeOpenedIsAnsweredNotThrown) {
  // A folder cannot be made where a file already has the name, so opening the database below it
  // must fail.
  std::ofstream(folder.path / "blocker") << "a file where a folder should be";
  engine::LocalGameServicesSettings s;
  s.databaseFile = folder.path / "blocker" / "services.sqlite3";
  s.playerName = "Tester";
  engine::LocalGameServices broken(s, nullptr);
  Heard registered;
  broken.Initialise(Descriptor(), registered.Answer());
  // This service has no world attached; Poll alone is enough to deliver answers.
  broken.Poll();
  EXPECT_TRUE(registered.came);
  EXPECT_FALSE(registered.succeeded);
  // The message has to name the database file, so that a failure can be traced to its path.
  EXPECT_NE(registered.error.find("services.sqlite3"), std::string::npos) << registered.error;
}

TEST_F(LocalServices, SharedPicturesAreSavedWithTheirTextsAndTheReviewPageOpensTheSite) {
  Heard shared;
  // Only the first four bytes of a PNG: the data is written as given, without being decoded. The
  // name after it is used for both the picture and the text file.
  services->Share({{0x89, 'P', 'N', 'G'}, "NubboRun 2", "Play it!", "Nubbo", "A sweet runner."}, shared.Answer());
  Frame();
  EXPECT_TRUE(shared.succeeded) << shared.error;
  std::ifstream png(folder.path / "Pictures" / "NubboRun 2.png", std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(png), std::istreambuf_iterator<char>()};
  EXPECT_EQ(bytes, "\x89PNG");
  std::ifstream txt(folder.path / "Pictures" / "NubboRun 2.txt");
  std::stringstream texts;
  texts << txt.rdbuf();
  // The order differs from the fields above: the fourth comes first, then the third, then the
  // fifth, with an empty line between them.
  EXPECT_EQ(texts.str(), "Nubbo\n\nPlay it!\n\nA sweet runner.\n");

  services->OpenReviewPage({"https://example.org/nubbo", "123", "org.example.nubbo"});
  services->OpenReviewPage({"", "123", "org.example.nubbo"});
  EXPECT_THAT(browser.Opened(), ElementsAre("https://example.org/nubbo"));
}
