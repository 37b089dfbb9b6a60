// The foundation utilities for scripts.
%module(package="qorv", moduleimport="import _util", directors="1") util

%{
#include "util/python/scripterror.h"
#include "util/python/varlinks.h"

#include "util/base64.h"
#include "util/cstring.h"
#include "util/file.h"
#include "util/filebase.h"
#include "util/filereader.h"
#include "util/filewriter.h"
#include "util/guid.h"
#include "util/iffreader.h"
#include "util/indexmap.h"
#include "util/launch.h"
#include "util/log.h"
#include "util/propertylist.h"
#include "util/propertyreader.h"
#include "util/refcount.h"
#include "util/stopwatch.h"
#include "util/string.h"
#include "util/stringmac.h"
#include "util/system.h"
#include "util/tokenizer.h"

#include <cstdlib>
#include <cstring>
%}

// Wide strings before the shared file, whose newfree of heap strings (free)
// must replace theirs (delete[]).
%include <stdint.i>
%include <cwstring.i>
%include "qorv.i"

%feature("director") util::ReferenceListener;

// Strings handed to the caller.
%newobject util::get_module_path;
%newobject util::get_path_part;
%newobject util::get_file_part;
%newobject util::get_user_application_data_path;
%newobject util::get_font_path;
%newobject util::get_temp_file_name;
%newobject util::trim;
%newobject util::trim_w;
%newobject util::append;
%newobject util::append_w;
%newobject util::insert;
%newobject util::insert_w;
%newobject util::replace;
%newobject util::replace_w;
%newobject util::strdup_w;
%newobject util::url_encode;
%newobject util::get_url_contents;
%newobject util::FileReader::readString;
%newobject util::FileReader::open;
%newobject util::FileWriter::open;
%newobject util::PropertyReader::parse;

// append frees its first string and hands back a longer one: it gets a heap
// copy of the script's text, which it then owns, instead of the wrapper's
// temporary, which the wrapper would free a second time.
%typemap(in) char* str1 {
  char* text = 0;
  int alloc = 0;
  if (!SWIG_IsOK(SWIG_AsCharPtrAndSize($input, &text, 0, &alloc))) {
    SWIG_exception_fail(SWIG_TypeError, "in method '" "$symname" "', argument " "$argnum" " of type '" "$1_type" "'");
  }
  $1 = text ? strdup(text) : 0;
  if (SWIG_NEWOBJ == alloc) {
    delete[] text;
  }
  if (text && !$1) {
    SWIG_exception_fail(SWIG_MemoryError, "in method '" "$symname" "', argument " "$argnum" " of type '" "$1_type" "'");
  }
}
%typemap(freearg) char* str1 "";
%typemap(in) wchar_t* str1 {
  wchar_t* text = 0;
  int alloc = 0;
  if (!SWIG_IsOK(SWIG_AsWCharPtrAndSize($input, &text, 0, &alloc))) {
    SWIG_exception_fail(SWIG_TypeError, "in method '" "$symname" "', argument " "$argnum" " of type '" "$1_type" "'");
  }
  $1 = text ? static_cast<wchar_t*>(std::malloc((std::wcslen(text) + 1) * sizeof(wchar_t))) : 0;
  if ($1) {
    std::wcscpy($1, text);
  }
  if (SWIG_NEWOBJ == alloc) {
    delete[] text;
  }
  if (text && !$1) {
    SWIG_exception_fail(SWIG_MemoryError, "in method '" "$symname" "', argument " "$argnum" " of type '" "$1_type" "'");
  }
}
%typemap(freearg) wchar_t* str1 "";

// The variadic field calls take native pointers a script cannot make.
%ignore util::FileReader::readFields;
%ignore util::FileWriter::writeFields;
%ignore util::FileBase::FileBase;
%ignore util::FileBase::getFile;
%ignore util::FileReader::FileReader;
%ignore util::FileWriter::FileWriter;
%ignore util::Log::getOutputStream;
%ignore util::CString::operator=;
%ignore util::Guid::operator=;
%ignore util::IndexMap::operator=;
%rename(__eq__) util::CString::operator==;
%rename(__ne__) util::CString::operator!=;
%rename(__lt__) util::CString::operator<;
%rename(__eq__) util::Guid::operator==;
%rename(__lt__) util::Guid::operator<;

// Only static members: scripts call them without an instance.
%nodefaultctor util::IffReader;

%include "util/refcount.h"
%include "util/log.h"
%include "util/base64.h"
%include "util/cstring.h"
%include "util/guid.h"
%include "util/indexmap.h"
%include "util/system.h"
%include "util/tokenizer.h"
%include "util/stopwatch.h"
%include "util/propertylist.h"
%include "util/propertyreader.h"
%include "util/filebase.h"
%include "util/filereader.h"
%include "util/filewriter.h"
%include "util/iffreader.h"
%include "util/file.h"
%include "util/launch.h"
%include "util/string.h"
%include "util/stringmac.h"
