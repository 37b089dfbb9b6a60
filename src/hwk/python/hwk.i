// The plug-in framework for scripts. A class joins the module with the
// %include of its header below; members that are not for scripts are
// ignored right above.
%module(package="qorv", moduleimport="import _hwk", directors="1") hwk

%{
#include "util/python/argumentcheck.h"
#include "util/python/scripterror.h"
#include "util/python/utilchecks.h"
#include "util/python/varlinks.h"
#include "ui/python/uichecks.h"
#include "ui/python/uiheaders.h"
#include "hwk/python/hwkchecks.h"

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

// Script arguments that would break a contract of the framework, refused
// before the call (hwkchecks.h). A plug-in's rows take parameter and value
// indices, which the toolkit's index check does not mean; its objects come
// from native code only, and the meter's view hands scripts none.
%typemap(check) (unsigned int parameter, unsigned int index) "";
QORV_CHECK(%arg((unsigned int propertyId, void *data, unsigned int *nBytes)),
           util::first_refusal(util::check_not_null($2, 1), util::check_not_null($3, 2)))
QORV_CHECK(%arg((unsigned int propertyId, void const *data, unsigned int nBytes)), util::check_not_null($2, 1))
// What the checks ask, not for scripts.
%ignore hwk::Controller::isChangeListener;

%include "hwk/parameterinfo.h"
%include "hwk/parameterlist.h"
%include "hwk/plugin.h"
%include "hwk/controller.h"
