/*
 * Gives a slot a guarded type and resets its eased values to two per sprite.
 */
#include "EditorViews.h"

namespace orvane
{

void setModuleType (ModuleView& slot, int32_t type, const ModuleTypeInfo (&infos)[numModuleTypes])
{
    slot.moduleType = guardedModuleType (type);
    slot.elementValues.assign (2 * infos[slot.moduleType].elements.size(), slot.moduleValue);
}

} // namespace orvane
