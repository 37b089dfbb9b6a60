// The plug-in framework for scripts. A class joins the module with the
// %include of its header below; members that are not for scripts are
// ignored right above.
%module(package="qorv", moduleimport="import _hwk", directors="1") hwk

%{
#include "util/python/scripterror.h"
#include "util/python/varlinks.h"
#include "ui/python/uiheaders.h"

#include "hwk/controller.h"
#include "hwk/parameterinfo.h"
#include "hwk/parameterlist.h"
#include "hwk/plugin.h"

#include <cstdlib>
#include <cstring>
%}

%import "ui/python/ui.i"

%newobject hwk::Plugin::getPluginDirectory;

// Scripts get a plug-in from native code only, and never its kernels or
// its native view descriptions.
%nodefaultctor hwk::Plugin;
%ignore hwk::Plugin::Plugin;
%ignore hwk::Plugin::getCarbonViewInfo;
%ignore hwk::Plugin::getCocoaViewInfo;
%ignore hwk::Plugin::getKernel;
%ignore hwk::CarbonViewInfo;
%ignore hwk::CocoaViewInfo;
%nodefaultctor hwk::ParameterList;

// Scripts get the view's controller from native code only.
%nodefaultctor hwk::Controller;
%ignore hwk::Controller::Controller;

%include "hwk/parameterinfo.h"
%include "hwk/parameterlist.h"
%include "hwk/plugin.h"
%include "hwk/controller.h"
