/*
 * Enters each light into the shared instance list when constructed and takes it out when
 * destroyed.
 */
#include "engine/render/Light.hpp"

#include "engine/render/InstanceList.hpp"

namespace mf {

Light::Light() { InstanceList<Light>::Add(this); }
Light::~Light() { InstanceList<Light>::Remove(this); }
const std::vector<Light*>& Light::All() { return InstanceList<Light>::All(); }

}  // namespace mf
