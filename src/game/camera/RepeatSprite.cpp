/*
 * Replaces one stretched sprite with a grid of copies. Awake runs Repeat, which checks the scene
 * data, measures the drawn sprite, works out cell and step sizes and creates the copies. The
 * object's own renderer is the template for each copy and is switched off last.
 */
#include "game/camera/RepeatSprite.h"

#include <cmath>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void RepeatSprite::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("gridX", gridX);
  visitor.Field("gridY", gridY);
  visitor.Field("margin", margin);
}

void RepeatSprite::Awake() { Repeat(); }

// 2.5 gives 2 and 3.5 gives 4, as the lower neighbour is kept only when it is even.
float RepeatSprite::RoundHalfEven(float value) {
  const float down = std::floor(value);
  const float rest = value - down;
  if (rest < 0.5f) return down;
  if (rest > 0.5f) return down + 1;
  return std::fmod(down, 2.0f) == 0 ? down : down + 1;
}

void RepeatSprite::Repeat() {
  const auto fail = [this](const std::string& what) {
    throw engine::DataError("scene \"" + world().SceneName() + "\", object \"" + gameObject().name +
                            "\", RepeatSprite: " + what);
  };
  sprite = gameObject().GetComponent<engine::SpriteRenderer>();
  if (!sprite) fail("the object has no SpriteRenderer");
  // Zero or less would never fill the box.
  if (!(margin > 0)) fail("margin must be above 0");
  if (gridX < 0 || gridY < 0) fail("gridX and gridY must be 0 or more");

  const engine::Vec3 scale = transform().LocalScale();
  const engine::Vec3 drawn = sprite->Bounds().Size();
  // Dividing by the scale undoes the stretch: drawn 6 wide at scale 3 gives 2. The absolute value
  // keeps a mirrored object's size positive.
  const engine::Vec3 natural{scale.x != 0 ? drawn.x / std::abs(scale.x) : 0,
                             scale.y != 0 ? drawn.y / std::abs(scale.y) : 0, 0};
  engine::Vec3 cell = natural;
  engine::Vec3 copyScale{1, 1, 1};
  if (gridX != 0) {
    cell.x = drawn.x / gridX;
    // Drawn 6, natural 2 and gridX 4 give a cell of 1.5 and a copy scale of 0.75.
    copyScale.x = natural.x != 0 ? cell.x / natural.x : 0;
  }
  if (gridY != 0) {
    cell.y = drawn.y / gridY;
    copyScale.y = natural.y != 0 ? cell.y / natural.y : 0;
  }

  const float width = RoundHalfEven(drawn.x);
  const float height = RoundHalfEven(drawn.y);
  const engine::Vec3 origin = transform().Position();
  const float stepX = cell.x * margin;
  const float stepY = cell.y * margin;
  // Both steps must be above zero or the loops would never end.
  if (width > 0 && height > 0 && stepX > 0 && stepY > 0) {
    // A height of 6 with step 2 gives rows at 0, 2 and 4.
    for (int row = 0; float(row) * stepY < height; ++row) {
      for (int column = 0; float(column) * stepX < width; ++column) {
        engine::GameObject& copy = world().CreateObject(gameObject().name + " tile");
        copy.transform().SetPosition(origin - engine::Vec3{float(column) * stepX, float(row) * stepY, 0});
        copy.transform().SetLocalScale(copyScale);
        engine::SpriteRenderer& renderer = copy.AddComponent<engine::SpriteRenderer>();
        renderer.size = sprite->size;  // part of the sprite's natural size here
        renderer.SetSprite(sprite->Sprite());
        renderer.SetSortingLayer(sprite->SortingLayer());
        renderer.orderInLayer = sprite->orderInLayer;
        renderer.SetColor(sprite->GetColor());
        copy.transform().SetParent(&transform(), true);
      }
    }
  }
  sprite->SetEnabled(false);
}

}  // namespace game
