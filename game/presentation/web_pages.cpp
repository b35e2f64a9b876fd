// The build's web page addresses and their check.
#include "game/presentation/web_pages.h"

#include "engine/core/type_of.h"
#include "engine/platform/open_url.h"

namespace game {

namespace {
// Describes the two page addresses to the data loader and checks them: Validate passes each one to
// CheckAddress, which files a problem under that field's name, so one pass can report both.
void CheckAddress(const std::string& url, const char* field, const char* page,
                  engine::FieldProblems& problems) {
    std::string reason;
    // Emptiness is tested first because an empty address is valid and must not reach
    // IsOpenableUrl. For a rejected address, reason carries the explanation into the message.
    if (!url.empty() && !engine::IsOpenableUrl(url, &reason))
        problems.Add(field, std::string("the ") + page +
                                " page must be an http:// or https:// address (" + reason +
                                "); correct it or leave it empty for the game's own");
}
}  // namespace

void WebPages::Reflect(engine::Reflector<WebPages>& r) {
    r.Field("privacyPolicyLink", &WebPages::privacyPolicyLink)
        .Field("termsOfUseLink", &WebPages::termsOfUseLink)
        .Check(&WebPages::Validate);
}

void WebPages::Validate(const WebPages& pages, engine::FieldProblems& problems) {
    CheckAddress(pages.privacyPolicyLink, "privacyPolicyLink", "privacy-policy", problems);
    CheckAddress(pages.termsOfUseLink, "termsOfUseLink", "terms-of-use", problems);
}

}  // namespace game

CQ_REGISTER_TYPE(game::WebPages)
