# Programs without Qt carry the C++ runtime inside on Windows, so they run
# from any folder with Windows' own DLLs only. Programs with Qt use the
# runtime DLLs that Qt's own DLLs need, copied beside them.
function(vorn_static_runtime target)
  if(WIN32)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()

# Puts beside a Qt program on Windows what it needs to start from its own
# folder (the layout windeployqt makes): the Qt DLLs, the windows and
# offscreen platform plugins, the Windows style, and the compiler's runtime
# DLLs that Qt's DLLs use. The build folder then runs under wine as the zip
# does on Windows.
function(vorn_deploy_qt target)
  if(NOT WIN32)
    return()
  endif()
  set(runtime)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(path "${path}" REALPATH)
    list(APPEND runtime "${path}")
  endforeach()
  set(dir $<TARGET_FILE_DIR:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui>
            $<TARGET_FILE:Qt6::Widgets> ${runtime} ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
            $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${dir}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${dir}/styles
    VERBATIM)
endfunction()

# vorn_windows_resources(TARGET DESCRIPTION [ICON SVG]): the program's icon
# (made from SVG, by default packaging/vornflash.svg, with rsvg-convert and
# icoutils' icotool, which scripts/deps.sh windows installs), its version
# information and its manifest, so that Explorer, the task bar and
# Properties show what it is.
function(vorn_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(arg "" "ICON" "" ${ARGN})
  set(svg ${PROJECT_SOURCE_DIR}/packaging/vornflash.svg)
  if(arg_ICON)
    set(svg ${arg_ICON})
  endif()
  get_filename_component(icon_name ${svg} NAME_WE)
  set(ico ${CMAKE_BINARY_DIR}/windows/${icon_name}.ico)
  if(NOT TARGET vorn_icon_${icon_name})
    find_program(VORN_RSVG_CONVERT rsvg-convert)
    find_program(VORN_ICOTOOL icotool)
    if(NOT VORN_RSVG_CONVERT OR NOT VORN_ICOTOOL)
      message(FATAL_ERROR "The programs' icon needs rsvg-convert and icotool: scripts/deps.sh windows")
    endif()
    set(pngs)
    set(icotool_args)
    foreach(size 16 24 32 48 64 256)
      set(png ${CMAKE_BINARY_DIR}/windows/${icon_name}-${size}.png)
      add_custom_command(OUTPUT ${png} COMMAND ${VORN_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
                         DEPENDS ${svg} VERBATIM)
      list(APPEND pngs ${png})
      if(size EQUAL 256)
        list(APPEND icotool_args -r ${png})  # kept as PNG inside, as Windows' large icons are
      else()
        list(APPEND icotool_args ${png})
      endif()
    endforeach()
    add_custom_command(OUTPUT ${ico} COMMAND ${VORN_ICOTOOL} -c -o ${ico} ${icotool_args} DEPENDS ${pngs} VERBATIM)
    add_custom_target(vorn_icon_${icon_name} DEPENDS ${ico})
  endif()
  set(VORN_RC_NAME ${target})
  set(VORN_RC_DESCRIPTION "${description}")
  set(VORN_RC_ICON ${ico})
  set(VORN_RC_MANIFEST ${CMAKE_BINARY_DIR}/windows/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${VORN_RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${CMAKE_BINARY_DIR}/windows/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows/${target}.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/windows/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${ico};${VORN_RC_MANIFEST}")
  add_dependencies(${target} vorn_icon_${icon_name})
endfunction()
