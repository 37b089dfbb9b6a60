// The foundation utilities for scripts.
%module(package="qorv", moduleimport="import _util", directors="1") util

%{
#include "util/python/argumentcheck.h"
#include "util/python/scripterror.h"
#include "util/python/utilchecks.h"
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

// Script arguments that would break a contract of the foundation, refused
// before the call (utilchecks.h). The keys of texts mean other things in the
// modules that import this one: those typemaps are cleared at the end.
QORV_CHECK(util::RefCount *obj, util::check_not_null($1))
QORV_CHECK_CALL(util::release, util::check_release(arg1), 1, "util::RefCount *")
QORV_CHECK_CALL(util::RefCount::decrRef, util::check_release(arg1), 1, "util::RefCount *")
QORV_CHECK_CALL(util::IndexMap::reserveIndex, util::check_reserve(*arg1), 1, "util::IndexMap *")
QORV_CHECK_CALL(util::IndexMap::releaseIndex, util::check_release(*arg1, arg2), 2, "unsigned int")
QORV_CHECK_CALL(util::Stopwatch::getTimeSinceMark, util::check_read(*arg1), 1, "util::Stopwatch const *")
QORV_CHECK(char const *name, util::check_not_null($1))
QORV_CHECK(char const *value, util::check_not_null($1))
QORV_CHECK(%arg((char const *name, char const *value, unsigned int index)), util::check_store(*arg1, $1, $2, $3))
QORV_CHECK(%arg((char const *name, int value, unsigned int index)), util::check_store(*arg1, $1, $3))
QORV_CHECK(%arg((char const *name, util::real value, unsigned int index)), util::check_store(*arg1, $1, $3))
QORV_CHECK(%arg((char const *name, bool value, unsigned int index)), util::check_store(*arg1, $1, $3))
QORV_CHECK(%arg((char const **values, unsigned int count)), util::check_values($1, $2))
QORV_CHECK(%arg((int const *values, unsigned int count)), util::check_values($1, $2))
QORV_CHECK(%arg((util::real const *values, unsigned int count)), util::check_values($1, $2))
QORV_CHECK(%arg((bool const *values, unsigned int count)), util::check_values($1, $2))
QORV_CHECK(%arg((char const *format, util::FileBase::Action *action, int *nBytes)),
           util::first_refusal(util::check_not_null($1, 0), util::check_not_null($2, 1), util::check_not_null($3, 2)))
QORV_CHECK(%arg((int nBytes, void *buffer)), $1 > 0 && !$2 ? util::Refusal::nullReference(1) : util::Refusal())
QORV_CHECK(%arg((int nBytes, void const *data)), $1 > 0 && !$2 ? util::Refusal::nullReference(1) : util::Refusal())
QORV_CHECK(util::iffreader_callback callback, util::check_not_null(reinterpret_cast<const void*>($1)))
QORV_CHECK(char const *path, util::check_not_null($1))
QORV_CHECK(char const *fileName, util::check_not_null($1))
QORV_CHECK(char const *companyName, util::check_not_null($1))
QORV_CHECK(char const *applicationName, util::check_not_null($1))
QORV_CHECK(char const *bundleIdentifier, util::check_ascii($1))
QORV_CHECK(char const *fontFamily, util::check_ascii($1))
QORV_CHECK(char const *url, util::check_not_null($1))
QORV_CHECK(%arg((char *str1, char const *str2)), util::check_append($1, $2))
QORV_CHECK(%arg((wchar_t *str1, wchar_t const *str2)), util::check_append($1, $2))
QORV_CHECK(%arg((char const *str, int index, char const *text)), util::check_insert($1, $2, $3))
QORV_CHECK(%arg((char const *str, int index, char c)), util::check_insert($1, $2, ""))
QORV_CHECK(%arg((wchar_t const *str, int index, wchar_t const *text)), util::check_insert($1, $2, $3))
QORV_CHECK(%arg((wchar_t const *str, int index, wchar_t c)), util::check_insert($1, $2, L""))
QORV_CHECK(%arg((char const *str, int start, int n, char const *text)), util::check_replace($1, $2, $3, $4))
QORV_CHECK(%arg((char const *str, int start, int n, char c)), util::check_replace($1, $2, $3, ""))
QORV_CHECK(%arg((wchar_t const *str, int start, int n, wchar_t const *text)), util::check_replace($1, $2, $3, $4))
QORV_CHECK(%arg((wchar_t const *str, int start, int n, wchar_t c)), util::check_replace($1, $2, $3, L""))
// A null text splits into nothing, but the delimiters must be given.
QORV_CHECK(%arg((char const *str, char const *delimiters, char const *text)),
           util::first_refusal(util::check_not_null($2, 1), util::check_not_null($3, 2)))
QORV_CHECK(%arg((char const *str, char const *delimiters, char c)), util::check_not_null($2, 1))
QORV_CHECK(%arg((wchar_t const *str, wchar_t const *delimiters, wchar_t const *text)),
           util::first_refusal(util::check_not_null($2, 1), util::check_not_null($3, 2)))
QORV_CHECK(%arg((wchar_t const *str, wchar_t const *delimiters, wchar_t c)), util::check_not_null($2, 1))
QORV_CHECK(%arg((char const *str, char const *delimiters)), util::check_not_null($2, 1))
QORV_CHECK(%arg((wchar_t const *str, wchar_t const *delimiters)), util::check_not_null($2, 1))
QORV_CHECK(%arg((char const *str, char delimiter)), util::Refusal())
QORV_CHECK(%arg((wchar_t const *str, wchar_t delimiter)), util::Refusal())
QORV_CHECK(%arg((char const *str, char const *defaultEnding)), util::Refusal())
QORV_CHECK(%arg((wchar_t const *str, wchar_t const *defaultEnding)), util::Refusal())

// A query takes any listener, None included: its parameter has a name of
// its own, which the removal check does not match.
%ignore util::RefCount::isReferenceListener;
%rename(isReferenceListener) util::RefCount::queryReferenceListener;
%extend util::RefCount {
  bool queryReferenceListener(const util::ReferenceListener* candidate) const {
    return $self->isReferenceListener(candidate);
  }
}
// What the checks ask, not for scripts.
%ignore util::IndexMap::isReserved;
%ignore util::Stopwatch::isMarked;

%include "util/refcount.h"
%include "util/log.h"
%include "util/base64.h"
%include "util/cstring.h"
// Every other text of the foundation's operations is required; a copied
// C string may be null.
QORV_CHECK(char const *str, util::check_not_null($1))
QORV_CHECK(wchar_t const *str, util::check_not_null($1))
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

%clear char const *name;
%clear char const *value;
%clear char const *path;
%clear char const *fileName;
%clear char const *companyName;
%clear char const *applicationName;
%clear char const *bundleIdentifier;
%clear char const *fontFamily;
%clear char const *url;
%clear char const *str;
%clear wchar_t const *str;
