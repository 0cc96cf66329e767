/*
 * Builds the tuning of merges and evolutions from a JSON object, resolving effects, the trail
 * template and a nested shake.
 */
#include "game/content/CoinEvolutionJuice.hpp"

#include "engine/platform/JsonReader.hpp"
#include "game/content/ContentDatabase.hpp"

namespace mf {

CoinEvolutionJuice CoinEvolutionJuice::FromJson(const JsonReader& r, ContentDatabase& db) {
  CoinEvolutionJuice out;
  // Both effects are required, so the stored pointers are never null after a successful load.
  out._vfx = &db.EffectRef(r, "Vfx");
  out._mergeWithoutEvolutionVfx = &db.EffectRef(r, "MergeWithoutEvolutionVfx");
  out._delayAfterMergeWithoutEvolution =
      r.Float("DelayAfterMergeWithoutEvolution", out._delayAfterMergeWithoutEvolution);
  // Yields a name checked against the declared templates, not a record.
  out._trailVfx = db.TemplateRef(r, "TrailVfx");
  out._trailMovementDuration = r.Float("TrailMovementDuration", out._trailMovementDuration);
  out._evolutionShake = mf::ShakeConfiguration::FromJson(r.Child("EvolutionShake"), db);
  out._trailMovementEase = r.Required<mf::Ease>("TrailMovementEase");
  r.RejectUnknownFields();
  return out;
}

}  // namespace mf
