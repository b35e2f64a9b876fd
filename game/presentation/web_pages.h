// WebPages: the publisher's privacy-policy and terms-of-use addresses of this build, a data
// asset (assets/resources/WebPages.json) read by the settings panel. An address left empty
// keeps the game's own; one that is not an http(s) address fails the asset's load and the
// data check, naming the field.
#pragma once

#include <string>

#include "engine/core/reflection.h"

namespace game {

class WebPages {
  public:
    std::string privacyPolicyLink;
    std::string termsOfUseLink;

    static void Reflect(engine::Reflector<WebPages>& r);
    static void Validate(const WebPages& pages, engine::FieldProblems& problems);
};

}  // namespace game
