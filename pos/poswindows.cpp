/*
 * Gives the shell a name and a maker function for each window; the functions build a new window
 * per call, so none is made in this code itself.
 */
#include "pos/poswindows.h"

#include "pos/shujuchuanshu.h"
#include "pos/vipform.h"
#include "pos/viprecord.h"
#include "pos/zhuangui_link_posdata.h"
#include "shell/windowregistry.h"

namespace pos {

void registerPosWindows()
{
    shell::registerWindow(QStringLiteral("zhuangui_link_posdata"), [] { return new zhuangui_link_posdata; });
    shell::registerWindow(QStringLiteral("VipForm"), [] { return new VipForm; });
    shell::registerWindow(QStringLiteral("shujuchuanshu"), [] { return new shujuchuanshu; });
    // Placed as TopLevel, while the others take the default placement.
    shell::registerWindow(QStringLiteral("viprecord"), [] { return new viprecord; }, shell::Placement::TopLevel);
}

} // namespace pos
