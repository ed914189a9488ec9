/*
 * Serves score, achievement, page and sharing requests on the local machine. Most requests first
 * ask Refusal() whether they may run, do their work at once, and queue the outcome in answers_,
 * which Poll() hands to the caller later. The expected order is Initialise, Authenticate, a Poll()
 * that completes the sign-in, then the requests that need a player. Share and OpenReviewPage stand
 * apart from that order. Inside a request a refusal string carries the state: empty means go on,
 * and otherwise it is the message for the caller.
 */
#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/ScoreDatabase.h"
#include "engine/services/WebBrowser.h"

namespace engine {

namespace {

// Writes under a temporary name and renames at the end, so a failed write leaves an earlier file
// of the same name as it was. Throws when writing or renaming fails.
void WriteFile(const std::filesystem::path& file, const char* data, size_t size) {
  std::filesystem::path partial = file;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
    // Closing flushes the buffer, so the one test below also catches a late write error, as well
    // as a failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + partial.string());
  }
  std::filesystem::rename(partial, file);
}

}  // namespace

// A failure to open is kept in databaseError_ instead of thrown; from then on a null database_
// means that this text is the reason to give.
LocalGameServices::LocalGameServices(LocalGameServicesSettings settings, WebBrowser* browser)
    : settings_(std::move(settings)), browser_(browser) {
  try {
    database_ = std::make_unique<ScoreDatabase>(settings_.databaseFile);
  } catch (const std::exception& e) {
    databaseError_ = e.what();
  }
}

// Defined here, where ScoreDatabase is a complete type: the unique_ptr in the header needs that to
// delete it.
LocalGameServices::~LocalGameServices() = default;

void LocalGameServices::Reply(const Answer& answer, bool succeeded, std::string errorMessage) {
  answers_.Post([answer, succeeded, message = std::move(errorMessage)] {
    if (answer) answer(succeeded, message);
  });
}

std::string LocalGameServices::Refusal() const {
  // Tested first: without a database Initialise never sets initialised_, and the caller should
  // hear the cause, not its consequence.
  if (!database_) return databaseError_;
  if (!initialised_) return "the game services are not initialised";
  if (!authenticated_) return "not signed in";
  return "";
}

// The pointer leads into descriptor_, so it holds only until the next Initialise replaces the
// lists. Null for an unregistered id; of duplicates the first wins.
const LeaderboardDescriptor* LocalGameServices::FindLeaderboard(const std::string& id) const {
  for (const auto& l : descriptor_.leaderboards)
    if (l.id == id) return &l;
  return nullptr;
}

const AchievementDescriptor* LocalGameServices::FindAchievement(const std::string& id) const {
  for (const auto& a : descriptor_.achievements)
    if (a.id == id) return &a;
  return nullptr;
}

void LocalGameServices::Initialise(const ScoreServiceDescriptor& descriptor, Answer answer) {
  if (!database_) {
    Reply(answer, false, databaseError_);
    return;
  }
  descriptor_ = descriptor;
  initialised_ = true;
  Reply(answer, true, "");
}

// The outcome is decided now but takes effect when the answer is delivered: a score reported
// between this call and that Poll() is still refused as not signed in. Refusal() cannot be used
// here, since it would refuse for the very sign-in being asked for.
void LocalGameServices::Authenticate(Answer answer) {
  std::string refusal = !database_                     ? databaseError_
                        : !initialised_                ? "the game services are not initialised"
                        : settings_.playerName.empty() ? "no player name"
                                                       : "";
  const bool succeeded = refusal.empty();
  answers_.Post([this, answer, succeeded, refusal = std::move(refusal)] {
    // Signed in before the game hears of it, as a platform would be.
    if (succeeded) authenticated_ = true;
    if (answer) answer(succeeded, refusal);
  });
}

void LocalGameServices::RequestAchievements(AchievementsAnswer answer) {
  std::string refusal = Refusal();
  std::vector<AchievementProgress> list;
  if (refusal.empty()) {
    try {
      // Read at the time of the request, so progress reported before the answer is delivered is
      // not in the list.
      list = database_->Achievements(settings_.playerName);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
  }
  answers_.Post([answer, list = std::move(list), refusal = std::move(refusal)] {
    if (answer) answer(refusal.empty() ? list : std::vector<AchievementProgress>{}, refusal.empty(), refusal);
  });
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, Answer answer) {
  std::string refusal = Refusal();
  // The lookup is skipped after a refusal, so the earlier reason is kept; past the next check an
  // empty refusal also means that board is not null.
  const LeaderboardDescriptor* board = refusal.empty() ? FindLeaderboard(leaderboardId) : nullptr;
  if (refusal.empty() && !board) refusal = "unknown leaderboard " + leaderboardId;
  if (refusal.empty()) {
    try {
      database_->ReportScore(settings_.playerName, leaderboardId, score, board->higherIsBetter);
    } catch (const std::exception& e) {
      refusal = e.what();
    }
  }
  // Read before the call, because refusal is moved from within the same argument list.
  const bool succeeded = refusal.empty();
  Reply(answer, succeeded, std::move(refusal));
}

void LocalGameServices::ReportAchievement(const std::string& achievementId, double percent, Answer answer) {
  std::string refusal = Refusal();
  if (refusal.empty() && !FindAchievement(achievementId)) refusal = "unknown achievement " + achievementId;
  if (refusal.empty()) {
    try {
      // Out-of-range progress is stored at the nearest limit: 130 becomes 100 and -5 becomes 0.
      database_->ReportAchievement(settings_.playerName, achievementId, std::clamp(percent, 0.0, 100.0));
    } catch (const std::exception& e) {
      refusal = e.what();
    }
  }
  const bool succeeded = refusal.empty();
  Reply(answer, succeeded, std::move(refusal));
}

const PageTexts::Entry* LocalGameServices::Shown(const std::vector<PageTexts::Entry>& entries, const std::string& id) {
  auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; });
  return it == entries.end() ? nullptr : &*it;
}

// Prefers the name from the page texts, then the registered description, then a fixed title. An
// unknown board or a missing database gives a page with title and footer but no lines. Database
// errors pass through to the caller.
PageContent LocalGameServices::LeaderboardPage(const std::string& leaderboardId) const {
  PageContent page;
  page.footer = texts_.close;
  const LeaderboardDescriptor* board = FindLeaderboard(leaderboardId);
  const PageTexts::Entry* shown = Shown(texts_.leaderboards, leaderboardId);
  page.title = shown && !shown->name.empty()           ? shown->name
               : board && !board->description.empty() ? board->description
                                                       : "Leaderboard";
  if (!board || !database_) return page;
  const std::vector<ScoreDatabase::Score> scores =
      database_->TopScores(leaderboardId, settings_.leaderboardRows, board->higherIsBetter);
  // The rank is the place in the list, counted from 1, so equal scores still get different
  // numbers. The flag marks the local player's own rows.
  for (size_t i = 0; i < scores.size(); ++i)
    page.lines.push_back({std::to_string(i + 1) + ".  " + scores[i].player, std::to_string(scores[i].score),
                          scores[i].player == settings_.playerName, ""});
  if (scores.empty()) page.lines.push_back({texts_.noScores, "", false, ""});
  return page;
}

PageContent LocalGameServices::AchievementsPage() const {
  PageContent page;
  page.footer = texts_.close;
  std::vector<AchievementProgress> earned;
  if (database_) earned = database_->Achievements(settings_.playerName);
  int unlocked = 0;
  // Goes through the registered achievements, not the stored ones: one without stored progress
  // counts as 0 percent, and stored progress for an unregistered id is left out.
  for (const AchievementDescriptor& a : descriptor_.achievements) {
    auto it = std::find_if(earned.begin(), earned.end(), [&](const auto& e) { return e.id == a.id; });
    const double percent = it == earned.end() ? 0 : it->percentComplete;
    // The threshold belongs to the achievement: with completedAtPercent at 50, a stored 60 is
    // unlocked.
    const bool done = percent >= a.completedAtPercent;
    unlocked += done ? 1 : 0;
    const PageTexts::Entry* shown = Shown(texts_.achievements, a.id);
    const std::string& registeredName = a.name.empty() ? a.id : a.name;
    const std::string& name = shown && !shown->name.empty() ? shown->name : registeredName;
    const std::string& description = shown && !shown->description.empty() ? shown->description : a.description;
    // The percentage is cut, not rounded: 99.7 reads 99%, and 0.4 reads 0% instead of the locked
    // text because some progress exists.
    page.lines.push_back({name,
                          done          ? texts_.unlocked
                          : percent > 0 ? std::to_string(int(percent)) + "%"
                                        : texts_.locked,
                          done, description});
  }
  page.title = texts_.achievementsTitle + "  " + std::to_string(unlocked) + " / " +
               std::to_string(descriptor_.achievements.size());
  return page;
}

// Needs a world, which both callers check first. The old page is closed before the new one opens,
// so one page at most is up.
void LocalGameServices::ShowPage(const PageContent& content) {
  if (ServicesPage* open = OpenPage()) open->Close();
  page_ = &ServicesPage::Open(*world_, content, settings_.pageStyle).gameObject();
}

// Looked up afresh on each call; null when page_ gives no object or the object has no
// ServicesPage.
ServicesPage* LocalGameServices::OpenPage() const {
  GameObject* object = page_.Get();
  return object ? object->GetComponent<ServicesPage>() : nullptr;
}

// The content is gathered before ShowPage runs, so a database error leaves a page that is already
// open alone. Success means that the page was opened, not that the player has closed it.
void LocalGameServices::ShowLeaderboard(const std::string& leaderboardId, Answer answer) {
  std::string refusal = Refusal();
  if (refusal.empty() && !world_) refusal = "no place to show a page";
  if (refusal.empty() && !FindLeaderboard(leaderboardId)) refusal = "unknown leaderboard " + leaderboardId;
  PageContent content;
  if (refusal.empty()) {
    try {
      content = LeaderboardPage(leaderboardId);
    } catch (const std::runtime_error& e) {  // the database
      refusal = e.what();
    }
  }
  if (refusal.empty()) ShowPage(content);
  const bool succeeded = refusal.empty();
  Reply(answer, succeeded, std::move(refusal));
}

void LocalGameServices::ShowAchievements(Answer answer) {
  std::string refusal = Refusal();
  if (refusal.empty() && !world_) refusal = "no place to show a page";
  PageContent content;
  if (refusal.empty()) {
    try {
      content = AchievementsPage();
    } catch (const std::runtime_error& e) {  // the database
      refusal = e.what();
    }
  }
  if (refusal.empty()) ShowPage(content);
  const bool succeeded = refusal.empty();
  Reply(answer, succeeded, std::move(refusal));
}

// Replies through its return value, not the queue, and needs no sign-in. A missing browser also
// gives false.
bool LocalGameServices::OpenReviewPage(const ReviewSettings& settings) {
  // No store on the desktop: the maker's site stands in for the review page.
  if (settings.webAddress.empty()) {
    Log::Info("Review page: no web address set");
    return false;
  }
  return browser_ && browser_->Open(settings.webAddress);
}

void LocalGameServices::Share(const SharedPicture& picture, Answer answer) {
  std::string refusal;
  std::string name = picture.fileName.empty() ? "shared" : picture.fileName;
  // A slash would be taken as a folder: "level/3" is saved as level_3.png.
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path png = settings_.sharedFolder / (name + ".png");
  const std::filesystem::path txt = settings_.sharedFolder / (name + ".txt");
  try {
    // With an empty folder the paths would be relative to the working directory; thrown here, it
    // joins the other failures in the catch below.
    if (settings_.sharedFolder.empty()) throw std::runtime_error("no folder for shared pictures");
    std::filesystem::create_directories(settings_.sharedFolder);
    WriteFile(png, reinterpret_cast<const char*>(picture.png.data()), picture.png.size());
    const std::string texts = picture.title + "\n\n" + picture.text + "\n\n" + picture.description + "\n";
    WriteFile(txt, texts.data(), texts.size());
    Log::Info("Shared picture saved: " + png.string());
  } catch (const std::exception& e) {
    refusal = e.what();
  }
  const bool succeeded = refusal.empty();
  // On success the message is not an error but the path of the saved picture.
  Reply(answer, succeeded, succeeded ? png.string() : std::move(refusal));
}

}  // namespace engine
