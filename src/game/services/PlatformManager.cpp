/*
 * Connects the game to the store, score services, recording, browser and display of its world,
 * looking each service up at the time of the call. Start finds the scene's managers, sets the
 * frame rate, subscribes to uploads and then registers the tables. From there sign-in runs as a
 * chain of answers: ScoreCreatedCallback asks to authenticate, and AuthenticateCallback asks for
 * the achievements and reports again what the store shows as earned. Progress lives in the store,
 * so an achievement earned while signed out is reported at a later sign-in. Ids come from row
 * positions in the data tables, which ties registration, reports and page texts to the same row
 * order.
 */
#include "game/services/PlatformManager.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/services/DisplayControl.h"
#include "game/services/DisplaySettings.h"
#include "engine/services/RecordingService.h"
#include "engine/services/SpritePicture.h"
#include "engine/services/WebBrowser.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/LanguageManager.h"
#include "game/ui/ScreenNotice.h"

namespace game {

namespace {

constexpr int kGameIdDigits = 12;  // last group of a GUID
constexpr double kCompletePercent = 100;
constexpr const char* kTotalScoreLeaderboard = "00000000-0000-0000-0000-000000000000";

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// %g drops trailing zeros and keeps six significant digits: 100 gives "100" and 33.5 gives "33.5",
// well within the buffer.
std::string PercentText(double percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", percent);
  return text;
}

// A node without text reads as "", so an absent table key leaves the descriptor's field empty
// instead of failing.
std::string TextOf(const engine::JsonNode& node) { return node.Text().value_or(""); }

}  // namespace

void PlatformManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("promoImage", promoImage);
  visitor.Field("webAddress", webAddress);
  visitor.Field("appStoreId", appStoreId);
  visitor.Field("googlePlayId", googlePlayId);
}

void PlatformManager::Start() {
  // Comes first because RegisterData below reads the tables through jsonManager.
  InitReferences();
  SetFrameRate();
  InitRecordingEvents();
  // A second Start on the same object must not initialise the score services and sign in again.
  if (!dataRegistered) {
    RegisterData();
    dataRegistered = true;
  }
}

void PlatformManager::InitReferences() {
  parameters = FindWithTag<Parameters>("Parameters");
  languageManager = FindWithTag<LanguageManager>("LanguageManager");
  jsonManager = FindWithTag<JSONManager>("JSONManager");
}

// Unlike the other services, the store is required: its absence is reported as a data error, so
// callers get a reference and need no null check.
engine::KeyValueStore& PlatformManager::Store() const {
  engine::KeyValueStore* store = world().GetServices().store;
  if (!store) FailData("the world has no key-value store");
  return *store;
}

engine::GameServices* PlatformManager::ScoreServices() const { return world().GetServices().gameServices; }

engine::RecordingService* PlatformManager::Recording() const { return world().GetServices().recording; }

// The pointer to member lets one function read any bool switch of Parameters. An object found by
// the tag lookup serves this call only and is not kept.
bool PlatformManager::SwitchOn(bool Parameters::*field) const {
  // The parameters may not have started yet when a call comes first.
  const Parameters* p = parameters ? parameters.Get() : FindWithTag<Parameters>("Parameters");
  return p && p->*field;
}

engine::GameServices::Answer PlatformManager::Answer(void (PlatformManager::*callback)(bool, const std::string&)) {
  // The closure holds a Ref instead of a bare pointer because the service may keep it longer than
  // this object lives. The Ref is asked when the answer arrives, not when the request is made.
  return [self = engine::Ref<PlatformManager>(this), callback](bool succeeded, const std::string& errorMessage) {
    if (PlatformManager* live = self.Get()) (live->*callback)(succeeded, errorMessage);
  };
}

// ------------------------------------------------------------------ stored values

void PlatformManager::SetValue(std::string_view key, std::string_view value) { Store().Set(key, value); }

std::string PlatformManager::GetValue(std::string_view key) const { return Store().Get(key); }

int PlatformManager::StoredCount(const char* key) const {
  const std::string text = GetValue(key);
  if (text.empty()) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12" is 12, while "12x" and a value too large for int
  // both count as damaged. A minus sign is accepted, so a negative count comes back as it is.
  if (error != std::errc() || end != text.data() + text.size()) {
    // insert reports true only for a key not seen before, which limits the log to one line per key
    // however often it is read. The set is mutable because this method is const.
    if (damagedCountsLogged.insert(key).second)
      engine::Log::Error(std::string("Stored value of \"") + key + "\" is damaged (\"" + text +
                         "\", not a whole number): read as absent");
    return 0;
  }
  return value;
}

std::string PlatformManager::GameId(int index) {
  std::string digits = std::to_string(index);
  // Index 12 has two digits, so ten zeros go in front and the last group becomes "000000000012",
  // the same id as kReplayAchievement. The size test also keeps the unsigned subtraction from
  // wrapping round.
  if (digits.size() < kGameIdDigits) digits.insert(0, kGameIdDigits - digits.size(), '0');
  return "00000000-0000-0000-0000-" + digits;
}

// ------------------------------------------------------------------ registration and sign-in

engine::LeaderboardDescriptor PlatformManager::CreateLeaderboard(const engine::JsonNode& node, int index) const {
  engine::LeaderboardDescriptor d;
  // The id is made from the row number, not from the row's content, so moving a row in the table
  // gives its leaderboard another id.
  d.id = GameId(index);
  d.description = TextOf(node["Desc"]);
  d.gameCenterId = TextOf(node["Id"]);
  d.googlePlayId = TextOf(node["IdGP"]);
  // ReportScore sends whole numbers, so there are no decimals to show.
  d.decimalPlaces = 0;
  d.higherIsBetter = true;
  return d;
}

engine::AchievementDescriptor PlatformManager::CreateAchievement(const engine::JsonNode& node, int index) const {
  engine::AchievementDescriptor d;
  // The row number is also the position in the earned list of ReportOfflineScores; the two orders
  // must stay the same.
  d.id = GameId(index);
  d.name = TextOf(node["Name"]);
  d.description = TextOf(node["Desc"]);
  d.completedAtPercent = kCompletePercent;
  // ReportAchievement sends full completion in one step, never partial progress, so nothing here
  // counts up.
  d.incremental = false;
  d.gameCenterId = TextOf(node["Id"]);
  d.googlePlayId = TextOf(node["IdGP"]);
  return d;
}

void PlatformManager::CreateLeaderboards() {
  // Emptied first so that calling this again rebuilds the list instead of doubling it.
  leaderboards.clear();
  const engine::JsonNode& table = jsonManager->leaderboards;
  for (size_t i = 0; i < table.Size(); ++i) leaderboards.push_back(CreateLeaderboard(table[i], int(i)));
}

void PlatformManager::CreateAchievements() {
  achievements.clear();
  const engine::JsonNode& table = jsonManager->achievements;
  for (size_t i = 0; i < table.Size(); ++i) achievements.push_back(CreateAchievement(table[i], int(i)));
}

void PlatformManager::RegisterData() {
  // This method is public and may run before InitReferences has found the manager; the tables
  // cannot be read without it.
  if (!jsonManager) jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  // Both lists are built before the service check, so they are filled even on a platform that has
  // no score services.
  CreateLeaderboards();
  CreateAchievements();
  engine::GameServices* services = ScoreServices();
  if (!services) return;  // a platform without game services: nobody ever signs in
  engine::ScoreServiceDescriptor descriptor;
  descriptor.leaderboards = leaderboards;
  descriptor.achievements = achievements;
  descriptor.retrieveUserName = true;
  // Nothing more happens here: the next step of the sign-in waits for the answer in
  // ScoreCreatedCallback.
  services->Initialise(descriptor, Answer(&PlatformManager::ScoreCreatedCallback));
}

void PlatformManager::ScoreCreatedCallback(bool success, const std::string& errorMessage) {
  // A failed registration ends the chain, and no sign-in is tried.
  if (!success) {
    engine::Log::Error(errorMessage);
    return;
  }
  if (engine::GameServices* services = ScoreServices())
    services->Authenticate(Answer(&PlatformManager::AuthenticateCallback));
}

void PlatformManager::AuthenticateCallback(bool succeeded, const std::string& errorMessage) {
  engine::Log::Info(std::string("Authenticated: ") + TrueFalse(succeeded));
  engine::GameServices* services = ScoreServices();
  if (!succeeded || !services) {
    // A failure without a message leaves just the "Authenticated: False" line above in the log.
    if (!errorMessage.empty()) engine::Log::Error(errorMessage);
    return;
  }
  engine::Log::Info("Authenticated as: " + services->UserName());
  // Answer() cannot wrap this callback because it also takes the list, so the same check for a
  // living object is written out here.
  services->RequestAchievements(
      [self = engine::Ref<PlatformManager>(this)](const std::vector<engine::AchievementProgress>& list, bool ok,
                                                  const std::string& error) {
        if (PlatformManager* live = self.Get()) live->RequestAchievementsCallback(list, ok, error);
      });
  // Does not wait for the list requested above: every earned achievement is sent, whether or not
  // the service already has it. It must come after sign-in, since ReportAchievement drops reports
  // while signed out.
  ReportOfflineScores();
}

void PlatformManager::RequestAchievementsCallback(const std::vector<engine::AchievementProgress>& list, bool succeeded,
                                                  const std::string& errorMessage) {
  if (!succeeded) {
    engine::Log::Error("Request Achievements Error: " + errorMessage);
    return;
  }
  // The list is only logged. Nothing is stored from it, and it does not influence what gets
  // reported.
  engine::Log::Info("Got Achievement count: " + std::to_string(list.size()));
  for (const engine::AchievementProgress& a : list)
    engine::Log::Info("Achievement " + a.id + " PercentCompleted " + PercentText(a.percentComplete));
}

void PlatformManager::ReportOfflineScores() {
  const int deathsHard = StoredCount("DEATHSHARD");
  const int candyTotal = StoredCount("CANDYTOTAL");
  const int bugsKilled = StoredCount("BUGSKILLED");
  const int plays = StoredCount("PLAYS");
  // Only the exact text "1" counts, the value that RecordingUploadDelegate stores under "REPLAY".
  auto marker = [&](const char* key) { return GetValue(key) == "1"; };
  // The position in this array is the achievement's index and so decides its id. With a candy
  // total of 34 and nothing else stored, entries 1, 2 and 3 are true and the ids ending in 01, 02
  // and 03 are reported. Inserting an entry in the middle shifts the ids of all that follow.
  const bool earned[] = {
      deathsHard >= 1,     // 0: first death on hard
      candyTotal >= 10,    // 1 … 5: candies
      candyTotal >= 20,    //
      candyTotal >= 30,    //
      candyTotal >= 40,    //
      candyTotal >= 50,    //
      bugsKilled >= 10,    // 6: enemies killed on hard
      marker("BOSS1"),     // 7 … 10: bosses beaten on hard
      marker("BOSS2"),     //
      marker("BOSS3"),     //
      marker("BOSS4"),     //
      plays >= 50,         // 11: main menu opened
      marker("REPLAY"),    // 12: a recording uploaded
      deathsHard >= 1000,  // 13: deaths on hard
  };

  // Catches an entry added on one side only; it cannot notice a changed order.
  static_assert(std::size(earned) == JSONManager::kAchievementCount);
  for (size_t i = 0; i < std::size(earned); ++i)
    if (earned[i]) ReportAchievement(GameId(int(i)));
}

bool PlatformManager::IsAuthenticated() const {
  const engine::GameServices* services = ScoreServices();
  // True also proves that the service exists, which is why the methods below use ScoreServices()
  // without a null check once this has passed.
  return services && services->IsAuthenticated();
}

// ------------------------------------------------------------------ reports and pages

void PlatformManager::ReportScore(int score, const std::string& leaderboardId) {
  // Must stay above the early return, or calls made while signed out would be missing from
  // Requests().
  Request("ReportScore " + std::to_string(score) + " " + leaderboardId);
  if (!IsAuthenticated() || !SwitchOn(&Parameters::leaderboards)) return;
  ScoreServices()->ReportScore(leaderboardId, score, Answer(&PlatformManager::ReportScoreCallback));
}

void PlatformManager::ReportAchievement(const std::string& achievementId) {
  Request("ReportAchievement " + achievementId);
  // A report stopped here is not queued. It is made up for at the next sign-in only if the stored
  // progress shows the achievement as earned.
  if (!IsAuthenticated() || !SwitchOn(&Parameters::achievements)) return;
  ScoreServices()->ReportAchievement(achievementId, kCompletePercent,
                                     Answer(&PlatformManager::ReportAchievementCallback));
}

void PlatformManager::ShowLeaderboard(const std::string& leaderboardId) {
  Request("ShowLeaderboard " + leaderboardId);
  if (!IsAuthenticated()) return;
  // The texts are set again before each opening, so the page follows a language changed since the
  // last one.
  ApplyPageTexts();
  ScoreServices()->ShowLeaderboard(leaderboardId, Answer(&PlatformManager::ShowNativePageCallback));
}

void PlatformManager::ShowLeaderboards() {
  // ShowLeaderboard adds the request line itself, so none is written here.
  if (IsAuthenticated()) ShowLeaderboard(kTotalScoreLeaderboard);
}

void PlatformManager::ShowAchievements() {
  Request("ShowAchievements");
  if (!IsAuthenticated()) return;
  ApplyPageTexts();
  ScoreServices()->ShowAchievements(Answer(&PlatformManager::ShowNativePageCallback));
}

// Callers must have checked IsAuthenticated, because the last line uses the service without a null
// check. The words come from the language manager and the names from the data tables, both looked
// up now if Start did not find them.
void PlatformManager::ApplyPageTexts() {
  if (!languageManager) languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  if (!jsonManager) jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  engine::PageTexts texts;
  auto word = [&](std::string& text, const char* textId) {
    // An id without a text leaves the word that PageTexts already holds.
    if (std::string found = languageManager->GetText(textId); !found.empty()) text = std::move(found);
  };
  word(texts.achievementsTitle, "PageAchievements");
  word(texts.unlocked, "PageUnlocked");
  word(texts.locked, "PageLocked");
  word(texts.noScores, "PageNoScores");
  word(texts.close, "PageClose");
  // The tables hold English under "Name" and "Desc", other languages under the key with their id.
  const std::string language = languageManager->GetLanguageId();
  const std::string suffix = language == LanguageManager::kEnglish ? "" : language;
  auto inLanguage = [&](const engine::JsonNode& node, const std::string& key) {
    // For a language id L the key "Desc" becomes "Desc" + L. A row with no translation falls back
    // to the plain key, so a gap in the table shows English rather than nothing.
    const std::string translated = suffix.empty() ? "" : TextOf(node[key + suffix]);
    return translated.empty() ? TextOf(node[key]) : translated;
  };
  const engine::JsonNode& boards = jsonManager->leaderboards;
  // The ids come from the same row numbers as at registration, which is how the page matches a
  // text to its entry.
  for (size_t i = 0; i < boards.Size(); ++i)
    texts.leaderboards.push_back({GameId(int(i)), inLanguage(boards[i], "Desc"), ""});
  const engine::JsonNode& table = jsonManager->achievements;
  for (size_t i = 0; i < table.Size(); ++i)
    texts.achievements.push_back({GameId(int(i)), inLanguage(table[i], "Name"), inLanguage(table[i], "Desc")});
  ScoreServices()->SetPageTexts(texts);
}

// Shared by the leaderboard and achievements pages, so the log line does not tell which of them
// was opened.
void PlatformManager::ShowNativePageCallback(bool succeeded, const std::string& errorMessage) {
  engine::Log::Info(std::string("Show Native Page: ") + TrueFalse(succeeded));
  if (!succeeded) engine::Log::Error(errorMessage);
}

void PlatformManager::ReportScoreCallback(bool succeeded, const std::string& errorMessage) {
  engine::Log::Info(std::string("Report Score Done: ") + TrueFalse(succeeded));
  if (!succeeded) engine::Log::Error(errorMessage);
}

void PlatformManager::ReportAchievementCallback(bool succeeded, const std::string& errorMessage) {
  engine::Log::Info(std::string("Report Achievement Done: ") + TrueFalse(succeeded));
  if (!succeeded) engine::Log::Error(errorMessage);
}

// ------------------------------------------------------------------ recording

void PlatformManager::DebugRecording(std::string_view line) const {
  if (SwitchOn(&Parameters::debugRecording)) engine::Log::Info(line);
}

void PlatformManager::StartRecording() {
  Request("StartRecording");
  engine::RecordingService* r = Recording();
  // Starts only from idle: while a recording is running, a second call must not begin another.
  if (r && r->IsSupported() && r->CanRecord() && !r->IsRecording()) r->StartRecording();
  DebugRecording("Recording started");
}

void PlatformManager::StopRecording() {
  Request("StopRecording");
  engine::RecordingService* r = Recording();
  // CanRecord is deliberately not part of this test as it is in the others: a running or paused
  // recording can be stopped even when a new one could not begin.
  if (r && r->IsSupported() && (r->IsRecording() || r->IsPaused())) r->StopRecording();
  DebugRecording("Recording stopped");
}

void PlatformManager::PauseRecording() {
  Request("PauseRecording");
  engine::RecordingService* r = Recording();
  if (r && r->IsSupported() && r->CanRecord() && r->IsRecording()) r->PauseRecording();
  DebugRecording("Recording paused");
}

void PlatformManager::ResumeRecording() {
  Request("ResumeRecording");
  engine::RecordingService* r = Recording();
  // Only a paused recording is resumed; this call never starts a new one.
  if (r && r->IsSupported() && r->CanRecord() && r->IsPaused()) r->ResumeRecording();
  DebugRecording("Recording resumed");
}

void PlatformManager::ResetRecording() {
  // The stop comes first because StartRecording does nothing while the service is still recording.
  StopRecording();
  StartRecording();
}

void PlatformManager::ShowRecordingModal(int level, int score) {
  Request("ShowRecordingModal " + std::to_string(level) + " " + std::to_string(score));
  // Once this has passed, the service is known to exist, so the pointer below needs no check of
  // its own.
  if (!CanShareRecording()) return;
  engine::RecordingService* r = Recording();
  r->SetMetadata("level_num", level);
  r->SetMetadata("score", score);
  r->ShowSharingDialog();
}

void PlatformManager::PlayLastRecording() {
  Request("PlayLastRecording");
  if (CanShareRecording()) Recording()->PlayLastRecording();
}

bool PlatformManager::CanShareRecording() const {
  const engine::RecordingService* r = Recording();
  return r && r->IsSupported() && r->CanRecord();
}

void PlatformManager::InitRecordingEvents() {
  engine::RecordingService* r = Recording();
  // Without the flag a second Start would add another handler, and each upload would be handled
  // twice. With no service the flag stays false, so a later call can still subscribe.
  if (!r || recordingEventsSubscribed) return;
  recordingEventsSubscribed = true;
  // The handler is not removed when this object goes; the Ref turns it into a call that does
  // nothing.
  r->AddUploadHandler([self = engine::Ref<PlatformManager>(this)](std::int64_t videoId) {
    if (PlatformManager* live = self.Get()) live->RecordingUploadDelegate(videoId);
  });
}

void PlatformManager::RecordingUploadDelegate(std::int64_t /*videoId*/) {
  // Stored before the report, which is dropped while signed out. ReportOfflineScores then finds
  // the marker at the next sign-in and reports entry 12, the same achievement.
  SetValue("REPLAY", "1");
  ReportAchievement(kReplayAchievement);
  if (engine::RecordingService* r = Recording())
    if (const std::string place = r->LastClipLocation(); !place.empty()) Notice("NoticeClipSaved", place);
}

void PlatformManager::Notice(const char* textId, const std::string& detail) {
  if (!languageManager) languageManager = FindWithTag<LanguageManager>("LanguageManager");
  std::string text = languageManager ? languageManager->GetText(textId) : "";
  // With no language manager or no text for the id, no notice appears.
  if (text.empty()) return;
  // Only the first {0} is replaced, and a text without one is shown unchanged, with the detail
  // left out.
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, detail);
  ScreenNotice::Show(world(), text);
}

// ------------------------------------------------------------------ sharing, review, display

void PlatformManager::SharePost() {
  Request("SharePost");
  engine::GameServices* services = ScoreServices();
  if (!services) return;
  // Checked after the service, so a platform without score services returns quietly even if the
  // scene names no picture.
  if (promoImage.empty()) FailData("promoImage is not set, so there is no picture to share");
  const engine::Resources* resources = world().GetServices().resources;
  if (!resources) FailData("the world has no resources to find promoImage \"" + promoImage + "\" in");
  if (!languageManager) languageManager = &RequireWithTag<LanguageManager>("LanguageManager", "LanguageManager");
  engine::SharedPicture post;
  post.png = engine::SpritePicture::EncodePng(*resources, promoImage, kPromoImagePixels);
  post.fileName = kShareFileName;
  post.text = languageManager->GetText("SharePostText");
  post.title = languageManager->GetText("SharePostTitle");
  post.description = languageManager->GetText("SharePostDesc");
  // The answer may come after this object is destroyed, so the closure carries a Ref instead of
  // this.
  engine::Ref<PlatformManager> self = this;
  services->Share(post, [self](bool succeeded, const std::string& message) {
    // Logged before the check for a living object, so a failed share reaches the log even when
    // there is nobody left to show a notice.
    if (!succeeded) engine::Log::Error(message);
    PlatformManager* live = self.Get();
    if (!live) return;
    if (!succeeded) live->Notice("NoticeShareFailed", message);
    else if (!message.empty()) live->Notice("NoticePictureSaved", message);
  });
}

void PlatformManager::RateApp() {
  Request("RateApp");
  const engine::ReviewSettings review{webAddress, appStoreId, googlePlayId};
  bool opened = false;
  // The browser is tried only where there are no game services. When the service fails to open the
  // page, the player gets the NoticeNoBrowser text and the browser is not tried as well.
  if (engine::GameServices* services = ScoreServices()) opened = services->OpenReviewPage(review);
  else if (engine::WebBrowser* browser = world().GetServices().browser) opened = browser->Open(webAddress);
  Notice(opened ? "NoticeOpening" : "NoticeNoBrowser", webAddress);
}

void PlatformManager::VisitWebsite() {
  Request("VisitWebsite");
  engine::WebBrowser* browser = world().GetServices().browser;
  const bool opened = browser && browser->Open(webAddress);
  // Both notices receive the address, so a text with {0} can show it even when nothing opened.
  Notice(opened ? "NoticeOpening" : "NoticeNoBrowser", webAddress);
}

void PlatformManager::SetFrameRate() {
  Request("SetFrameRate");
  // The store is read only if there is a display, so a world with neither does not fail here. An
  // absent choice arrives as "" and gives the default rate.
  if (engine::DisplayControl* display = world().GetServices().display)
    DisplaySettings::ApplyFrameRate(*display, GetValue(DisplaySettings::kFrameRateKey));
}

float PlatformManager::GetScreenWidth() const {
  const engine::Input& input = world().GetInput();
  // A width of 1920 pixels at 96 dots per inch gives 20 inches. The cast keeps the fraction in the
  // division.
  return float(input.ScreenWidth()) / input.Dpi();
}

}  // namespace game
