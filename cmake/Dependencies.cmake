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

# m2200_link_in_start_lookup_order(<program>): the program names the
# libraries of its toolkit first, in the order of how many symbols its start
# looks up in each. At start the dynamic linker resolves every symbol that
# the program and its libraries use by searching the loaded libraries in
# the order the program names them (then their own dependencies), and on
# this system the toolkit's libraries are all bound at load. Named by use,
# the look-ups of a start stop early: for the designer, almost a fifth fewer
# instructions in the dynamic linker. The order was counted with
# LD_DEBUG=bindings on the designer's start; a library this system lacks is
# left out, and an order that no longer fits only costs speed.
function(m2200_link_in_start_lookup_order target)
  get_target_property(toolkit_libraries m2200_wxgui INTERFACE_LINK_LIBRARIES)
  foreach(item ${toolkit_libraries})
    # -lwx_gtk3u_core-3.2 is wx:core, -lwx_baseu-3.2 wx:baseu.
    if(item MATCHES "^-lwx_([a-z0-9]+_)?([a-z]+)-")
      set(toolkit_${CMAKE_MATCH_2} ${item})
    endif()
  endforeach()
  set(order
    wx:core libepoxy.so.0 wx:baseu libc.so.6 libglib-2.0.so.0 libstdc++.so.6 wx:propgrid
    libgtk-3.so.0 libgobject-2.0.so.0 wx:aui libgdk-3.so.0 libgio-2.0.so.0 libX11.so.6
    libdbus-1.so.3 libcairo.so.2 libLerc.so.4 libpango-1.0.so.0 libharfbuzz.so.0
    libatk-1.0.so.0 libpng16.so.16 libmount.so.1 libsystemd.so.0 libatspi.so.0
    libfreetype.so.6 libjpeg.so.62 libtiff.so.6 libpixman-1.so.0 libatk-bridge-2.0.so.0
    libzstd.so.1 libselinux.so.1 libgdk_pixbuf-2.0.so.0 libfontconfig.so.1 libm.so.6)
  set(libraries)
  foreach(name ${order})
    if(name MATCHES "^wx:(.*)")
      list(APPEND libraries ${toolkit_${CMAKE_MATCH_1}})
    else()
      string(MAKE_C_IDENTIFIER "M2200_LIB_${name}" variable)
      find_library(${variable} NAMES ${name})
      mark_as_advanced(${variable})
      if(${variable})
        list(APPEND libraries ${${variable}})
      endif()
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
