#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(world), transform_(*this) {}

GameObject::~GameObject() {
  // Children are released in the same pass as their parent; only unlink.
  if (transform_.parent_) transform_.parent_->DetachChild(&transform_);
  for (Transform* c : transform_.children_) c->parent_ = nullptr;
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  component->ownerActive_ = &activeInHierarchy_;
  ++world_.structureChanges_;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (auto* b = dynamic_cast<Behaviour*>(&ref)) world_.RegisterBehaviour(*b);
  if (activeInHierarchy_ && !ref.awoken_) {
    ref.awoken_ = true;
    ref.OnAwake();
    ref.UpdateParticipation();
  }
  return ref;
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  // Colliders re-read their layer when their participation is refreshed.
  for (auto& c : components_)
    if (c->participating_) { c->OnActivation(false); c->OnActivation(true); }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivity();
}

void GameObject::OnParentChanged() {
  ++world_.structureChanges_;
  RefreshActivity();
}

void GameObject::RefreshActivity() {
  const Transform* p = transform_.Parent();
  bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
  bool now = awake_ && !destroyed_ && activeSelf_ && parentActive;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) {
      // Index loop: an Awake may add components to its own object.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.awoken_) { c.awoken_ = true; c.OnAwake(); }
      }
    }
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->UpdateParticipation();
  }
  // Copy: an Awake may re-parent children.
  std::vector<Transform*> children = transform_.Children();
  for (Transform* c : children) c->gameObject().RefreshActivity();
}

void GameObject::Wake() {
  awake_ = true;
  for (Transform* c : transform_.Children()) c->gameObject().Wake();
}

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  activeInHierarchy_ = false;
  for (auto& c : components_) {
    if (c->participating_) { c->participating_ = false; c->OnActivation(false); }
    c->OnDestroyed();
  }
  for (Transform* c : transform_.Children()) c->gameObject().MarkDestroyed();
}

}  // namespace engine
