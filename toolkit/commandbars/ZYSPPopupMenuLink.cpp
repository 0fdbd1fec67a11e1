/*
 * One pointer leads to all popup operations; it starts at the defaults and is not owned.
 */
#include "ZYSPPopupMenuLink.h"

namespace {

const ZYSPPopupMenuLink defaultLink;
const ZYSPPopupMenuLink* installedLink = &defaultLink;

} // namespace

const ZYSPPopupMenuLink& ZYSPPopupMenus()
{
    return *installedLink;
}

void ZYSPSetPopupMenuLink(const ZYSPPopupMenuLink* link)
{
    installedLink = link ? link : &defaultLink;
}
