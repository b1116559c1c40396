/*
 * Ties three prop components to their kTypeName strings, so that the given registry knows each by
 * name.
 */
#include "RegisterProps.h"

#include "FireQianago.h"
#include "Ymove.h"
#include "test.h"

namespace game {

void RegisterServiceComponents(ComponentRegistry& registry) {
    registry.Register<Ymove>(Ymove::kTypeName);
    registry.Register<FireQianago>(FireQianago::kTypeName);
    registry.Register<test>(test::kTypeName);
}

}  // namespace game
