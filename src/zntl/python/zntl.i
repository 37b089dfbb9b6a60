// The meter's plug-in class and level-meter widgets for scripts. A class
// joins the module with the %include of its header below; members that are
// not for scripts are ignored right above.
%module(package="qorv", moduleimport="import _zntl", directors="1") zntl

%{
#include "util/python/scripterror.h"
#include "util/python/varlinks.h"
#include "ui/python/uiheaders.h"

#include "zntl/levelmeter.h"
#include "zntl/levelmetermodel.h"
#include "zntl/levelmeterui.h"
#include "zntl/meterenums.h"
#include "zntl/zintelcontroller.h"
#include "zntl/zintelplugin.h"

#include <cstdlib>
#include <cstring>
%}

%import "hwk/python/hwk.i"

// Scripts read the plug-in's identity through its statics; an instance
// comes from native code only.
%nodefaultctor zntl::ZintelPlugin;
%ignore zntl::ZintelPlugin::ZintelPlugin;
%ignore zntl::ZintelPlugin::getMinSampleRate;
%ignore zntl::ZintelPlugin::getMaxSampleRate;
%ignore zntl::ZintelPlugin::m_scaleLabels;
%ignore zntl::ZintelPlugin::m_averageLabels;
%ignore zntl::ZintelPlugin::m_upsampleLabels;
// Its block processing is the plug-in's, reached through Plugin_process.
%ignore zntl::ZintelPlugin::process;
%ignore zntl::LevelMeterUi::EVENT_TYPE_NEXT_COLOR;
%ignore zntl::LevelMeterUi::EVENT_TYPE_TOGGLE_LIT;
%ignore zntl::LevelMeterUi::EVENT_TYPE__count;

%include "zntl/meterenums.h"
%include "zntl/zintelplugin.h"
%include "zntl/zintelcontroller.h"
%include "zntl/levelmetermodel.h"
%include "zntl/levelmeter.h"
%include "zntl/levelmeterui.h"
