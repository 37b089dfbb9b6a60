// The meter's plug-in class and level-meter widgets for scripts. A class
// joins the module with the %include of its header below; members that are
// not for scripts are ignored right above.
%module(package="qorv", moduleimport="import _zntl", directors="1") zntl

%{
#include "util/python/argumentcheck.h"
#include "util/python/scripterror.h"
#include "util/python/utilchecks.h"
#include "util/python/varlinks.h"
#include "ui/python/uichecks.h"
#include "ui/python/uiheaders.h"
#include "hwk/python/hwkchecks.h"
#include "zntl/python/zntlchecks.h"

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

// Script arguments that would break a contract of the meter's classes,
// refused before the call (zntlchecks.h).
QORV_CHECK(unsigned int channelNo, zntl::check_channel($1))
QORV_CHECK(hwk::Controller *controller, util::check_not_null($1))
QORV_CHECK(%arg((float min, float max, float level)), zntl::check_new_model($1, $2, $3, 3))
QORV_CHECK(%arg((float min, float max)), zntl::check_new_model($1, $2, 0.0f, 2))
QORV_CHECK(float min, zntl::check_new_model($1, 1.0f, 0.0f, 1))
QORV_CHECK_CALL(zntl::LevelMeterModel::setMinLevel, zntl::check_min_level(*arg1, arg2), 2, "float")
QORV_CHECK_CALL(zntl::LevelMeter::setMinLevel, zntl::check_min_level(*arg1, arg2), 2, "float")
// The plug-in's rows take parameter and value indices, which the toolkit's
// index check does not mean; its objects come from native code only, and
// the meter's view hands scripts none.
%typemap(check) (unsigned int parameterNo, unsigned int index) "";
// What the checks ask, not for scripts.
%ignore zntl::LevelMeter::isChangeListener;
%ignore zntl::LevelMeterModel::isChangeListener;
%ignore zntl::ZintelController::isChangeListener;

%include "zntl/meterenums.h"
%include "zntl/zintelplugin.h"
%include "zntl/zintelcontroller.h"
%include "zntl/levelmetermodel.h"
%include "zntl/levelmeter.h"
%include "zntl/levelmeterui.h"
