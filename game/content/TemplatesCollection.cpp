/*
 * Resolves the template names, goal sprites and trail colours of one JSON object through the
 * content database. Only FieldSlotTemplate may be left out.
 */
#include "game/content/TemplatesCollection.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

TemplatesCollection TemplatesCollection::FromJson(const JsonReader& r, ContentDatabase& db) {
  TemplatesCollection out;
  out._fieldSlotTemplate = db.OptionalTemplateRef(r, "FieldSlotTemplate");
  out._uIGoalInWorldIcon = db.TemplateRef(r, "UIGoalInWorldIcon");
  out._boosterCoinTemplate = db.TemplateRef(r, "BoosterCoinTemplate");
  // SpriteRef returns a reference whose address is kept, so the record does not own the sprite,
  // which has to outlive it.
  out._iceGoalSprite = &db.SpriteRef(r, "IceGoalSprite");
  out._iceGoalTrailColor = r.Child("IceGoalTrailColor").AsColor();
  out._lockedGoalSprite = &db.SpriteRef(r, "LockedGoalSprite");
  out._lockedGoalTrailColor = r.Child("LockedGoalTrailColor").AsColor();
  out._barrelGoalSprite = &db.SpriteRef(r, "BarrelGoalSprite");
  out._barrelGoalTrailColor = r.Child("BarrelGoalTrailColor").AsColor();
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
