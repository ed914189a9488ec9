// The hero's contacts: the dispatch by tag, the handlers that forward to the touched
// object's reaction, and what level objects may do to the hero.
#include "game/player/PlayerManager.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"

namespace game {

bool PlayerManager::IsOwnCollider(const engine::Collider* collider) const {
  // The sensors' contacts reach this object too (they ride on its body); only
  // the hero's own two colliders meet level objects.
  return collider == boxCollider.Get() || collider == sphereCollider.Get();
}

void PlayerManager::LogCollision(const std::string& tag) const {
  if (parameters->debugPlayerCollisions) engine::Log::Info("=> Collision enter with " + tag);
}

// The keys are views of string literals, which live as long as the program, so the static map
// never holds a dangling key. "Enemy" needs the cast because HandleEnemyCollision is overloaded
// and the compiler must be told which one is meant. The match is exact, and several tags may share
// one handler, as the obstacles do.
PlayerManager::TriggerHandler PlayerManager::TriggerHandlerFor(std::string_view tag) {
  // Built on first use.
  static const std::unordered_map<std::string_view, TriggerHandler> table{
      {"Bumper", &PlayerManager::HandleBumperCollision},
      {"Thrower", &PlayerManager::HandleThrowerCollision},
      {"Teleport", &PlayerManager::HandleTeleportCollision},
      {"CandyBar", &PlayerManager::HandleCandyBarCollision},
      {"Key", &PlayerManager::HandleKeyCollision},
      {"Door", &PlayerManager::HandleDoorCollision},
      {"Button", &PlayerManager::HandleButtonCollision},
      {"Enemy", static_cast<TriggerHandler>(&PlayerManager::HandleEnemyCollision)},
      {"Mine", &PlayerManager::HandleMineCollision},
      {"Saw", &PlayerManager::HandleObstacleCollision},
      {"Blade", &PlayerManager::HandleObstacleCollision},
      {"Drill", &PlayerManager::HandleObstacleCollision},
      {"LavaBody", &PlayerManager::HandleObstacleCollision},
      {"LaserBeam", &PlayerManager::HandleObstacleCollision},
      {"LaunchedSaw", &PlayerManager::HandleObstacleCollision},
      {"BossKiller", &PlayerManager::HandleObstacleCollision},
  };
  const auto found = table.find(tag);
  // A null handler is an ordinary answer: TriggerEnter then asks the touched object itself.
  return found == table.end() ? nullptr : found->second;
}

// A contact that comes before the hero has started is dropped, not held: the handlers use
// references that only Start fills in, such as `parameters`.
void PlayerManager::OnTriggerEnter(const engine::Contact& contact) {
  if (!HasStarted() || !IsOwnCollider(contact.collider)) return;
  // The test is on the hero's own freeze, set by SetPause, and not on Paused(), which asks the
  // game manager.
  if (fixedPaused) Hold(contact, true);
  else TriggerEnter(contact);
}

void PlayerManager::OnCollisionEnter(const engine::Contact& contact) {
  if (!HasStarted() || !IsOwnCollider(contact.collider)) return;
  // The flag remembers which way the contact came in, so that DeliverHeld can send it on to
  // CollisionEnter and not to TriggerEnter.
  if (fixedPaused) Hold(contact, false);
  else CollisionEnter(contact);
}

// The physics goes on while the level is paused, so the hero, frozen where the
// pause found him, meets what he was about to meet. What a bumper, a door or a
// pick-up does then must wait until he moves again.
void PlayerManager::Hold(const engine::Contact& contact, bool trigger) {
  heldContacts.push_back({trigger, contact.collider, contact.otherCollider, contact.otherObject, contact.otherTag,
                          contact.point, contact.normal, contact.relativeVelocity, contact.otherRigidbody});
}

// Update calls this once a physics step has set heldDue. The list is moved out before the loop, so
// a contact held while a reaction runs goes into the emptied member list and waits for its own
// turn, and the loop never walks a vector that grows under it.
void PlayerManager::DeliverHeld() {
  std::vector<HeldContact> held = std::move(heldContacts);
  heldContacts.clear();
  heldDue = false;
  for (const HeldContact& h : held) {
    if (!h.collider || !h.otherCollider) continue;  // gone in the meantime
    // Point, normal and relative velocity are those of the moment of touch, not of the delivery.
    const engine::Contact contact{h.collider.Get(), h.otherCollider.Get(), h.otherObject.Get(), h.otherTag, h.point,
                                  h.normal, h.relativeVelocity, h.otherRigidbody.Get()};
    if (h.trigger) TriggerEnter(contact);
    else CollisionEnter(contact);
  }
}

// The table goes first. A tag it lacks is forwarded only if the collider's own object has a
// LevelObject; otherwise the trigger is ignored. A tag it has is held to more: forwarding it ends
// in FailData when neither the object nor a parent can react.
void PlayerManager::TriggerEnter(const engine::Contact& contact) {
  LogCollision(contact.otherTag);
  if (TriggerHandler handler = TriggerHandlerFor(contact.otherTag))
    (this->*handler)(CollisionType::enter, *contact.otherCollider);
  else if (contact.otherCollider->gameObject().GetComponent<LevelObject>())
    ForwardTrigger(contact.otherCollider->gameObject());  // a kind of its own: it says what it does
}

void PlayerManager::CollisionEnter(const engine::Contact& contact) {
  LogCollision(contact.otherTag);
  const std::string& tag = contact.otherTag;
  // A solid contact that matches no branch, with no LevelObject on the other object, does nothing
  // here. "Enemy" is handled in both routes, since an enemy can be met as a trigger or as a solid
  // body.
  if (tag == "FadeBlock") HandleFadeBlockCollision(CollisionType::enter, contact);
  else if (tag == "DestructBlock") HandleDestructBlockCollision(CollisionType::enter, contact);
  else if (tag == "Enemy") HandleEnemyCollision(CollisionType::enter, contact);
  else if (tag == "Bomb") HandleBombCollision(CollisionType::enter, contact);
  else if (tag == "Boss01") HandleBossCollision(CollisionType::enter, contact, GameManager::kRestartHits);
  else if (contact.otherObject && contact.otherObject->GetComponent<LevelObject>()) ForwardCollision(contact);
}

// The handlers forward to the touched object's own reaction (LevelObject), on
// the nearest object up its parents that has one.
LevelObject& PlayerManager::ReactionOf(engine::GameObject& other) const {
  // The search starts at the touched object itself, so its own reaction wins over a parent's; a
  // collider on a child part still finds the reaction on the object above it.
  for (engine::Transform* t = &other.transform(); t; t = t->Parent())
    if (LevelObject* object = t->gameObject().GetComponent<LevelObject>()) return *object;
  // Reached only when the walk has passed the root. There is no reference to return at this point,
  // so FailData must not come back.
  FailData("\"" + other.name + "\" (tag \"" + other.tag + "\") has no level object to react to the hero");
}

void PlayerManager::ForwardTrigger(engine::GameObject& other) {
  LevelObject& first = ReactionOf(other);
  // `first` only finds the right object: every LevelObject component on it reacts, not just the
  // one found. A reaction may call back into the hero, for example Bump, Throw or TeleportTo.
  for (LevelObject* object : first.gameObject().GetComponents<LevelObject>()) object->OnHeroTrigger(*this);
}

void PlayerManager::ForwardCollision(const engine::Contact& collision) {
  LevelObject& first = ReactionOf(*collision.otherObject);
  // The contact goes along, so a reaction can judge the touch by its point, normal or relative
  // velocity.
  for (LevelObject* object : first.gameObject().GetComponents<LevelObject>())
    object->OnHeroCollision(*this, collision);
}

void PlayerManager::HandleEnemyCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleEnemyCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

// The hit is forced, so neither god mode nor the protection after an earlier hit stops it. Only a
// teleport in progress does.
void PlayerManager::HandleBossCollision(CollisionType /*kind*/, const engine::Contact& /*collision*/, int hits) {
  if (playerState != PlayerState::teleport) Hit(hits, true);
}

// The tag decides how hard the hit is. A saw costs one life and respects god mode and the
// protection after a hit; lava is forced past both. A laser beam counts as a saw on ordinary
// levels and as lava when `parameters->boss` is set.
void PlayerManager::HandleObstacleCollision(CollisionType /*kind*/, engine::Collider& other) {
  if (playerState == PlayerState::teleport) return;
  const std::string& tag = other.gameObject().tag;
  // The crusher's pit is as deadly as lava: a hero that falls in could never climb out.
  if (tag == "LavaBody" || tag == "BossKiller" || (tag == "LaserBeam" && parameters->boss))
    Hit(GameManager::kRestartHits, true);
  else Hit(1, false);
}

void PlayerManager::HandleMineCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleBombCollision(CollisionType, const engine::Contact& collision) { ForwardCollision(collision); }

void PlayerManager::HandleBumperCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleThrowerCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleTeleportCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleCandyBarCollision(CollisionType, engine::Collider& other) {
  ForwardTrigger(other.gameObject());
}

void PlayerManager::HandleKeyCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleDoorCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleButtonCollision(CollisionType, engine::Collider& other) { ForwardTrigger(other.gameObject()); }

void PlayerManager::HandleFadeBlockCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

void PlayerManager::HandleDestructBlockCollision(CollisionType, const engine::Contact& collision) {
  ForwardCollision(collision);
}

// SetState runs the entry step of the jump at once, so the flags and the orientation must be in
// place before the call. It is forced, so the state table cannot refuse the launch.
void PlayerManager::Bump(Orientation orientation) {
  isWalled = false;
  isGrounded = false;
  justBumped = true;
  bumperOrientation = orientation;
  SetState(PlayerState::jump, true);
}

void PlayerManager::Throw(Direction direction) {
  justThrown = true;
  isWalled = false;
  isGrounded = false;
  // SwitchDirection takes no target and simply turns the hero round, so calling it when he already
  // faces `direction` would send him the wrong way.
  if (playerDirection != direction) SwitchDirection();
  SetState(PlayerState::jump, true);
}

// As long as prevState still reads teleport the answer is no, even when teleportEndTime is long
// past; both conditions have to clear.
bool PlayerManager::CanTeleport() const {
  return playerState != PlayerState::teleport && prevState != PlayerState::teleport && time > teleportEndTime;
}

// The target is stored first because the entry step runs inside SetState. The request is not
// forced, so the table may turn it down and the hero then stays in his state.
void PlayerManager::TeleportTo(const engine::ObjectRef& exit) {
  teleportTarget = exit;
  SetState(PlayerState::teleport, false);
}

void PlayerManager::ReachDoor() { cameraZoomed = true; }

}  // namespace game
