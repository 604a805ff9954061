# Outside libraries, each behind one target name:
#   m2200::wxbase   wxWidgets base only (no windows: strings, files, text files)
#   m2200::wxgui    wxWidgets with windows (core, adv, aui, propgrid)
#   m2200::wxxrc    its XML resources (xrc, with the xml and html it needs)
#   PkgConfig::HIDAPI   hidapi, hidraw backend
#   PkgConfig::GTK3     GTK 3, for the few things wxWidgets does not reach on GTK
# qoi is a single header in the default include path (libqoi-dev).
find_package(PkgConfig REQUIRED)

function(m2200_wx_target name)
  set(wxWidgets_CONFIG_OPTIONS --toolkit=gtk3 --unicode=yes)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${name} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${name} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${name} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

# m2200_link_toolkit_core_first(<program>): the program names the toolkit's
# core and base libraries before its other libraries. At start the dynamic
# linker looks every symbol that the program and its libraries use up in
# the libraries in the order the program names them, and these two define
# most of them: first in that order, they make the look-ups of a start
# shorter.
function(m2200_link_toolkit_core_first target)
  set(wxWidgets_CONFIG_OPTIONS --toolkit=gtk3 --unicode=yes)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
  set(libraries)
  foreach(item ${wxWidgets_LIBRARIES})
    if(item MATCHES "^-l")
      list(APPEND libraries ${item})
    endif()
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--push-state,--no-as-needed" ${libraries} "LINKER:--pop-state")
endfunction()

m2200_wx_target(m2200_wxbase base)
m2200_wx_target(m2200_wxgui propgrid aui adv core base)
m2200_wx_target(m2200_wxxrc xrc html xml core base)
add_library(m2200::wxbase ALIAS m2200_wxbase)
add_library(m2200::wxgui ALIAS m2200_wxgui)
add_library(m2200::wxxrc ALIAS m2200_wxxrc)

pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET GLOBAL hidapi-hidraw)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
