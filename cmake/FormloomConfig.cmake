# Formloom's CMake package: the installed programs as imported targets, and
# formloom_generate(), which turns a GadToolsBox .gui file into C sources during the build.
#
#   find_package(Formloom REQUIRED)
#   formloom_generate(DEMO_SOURCES GUI demo.gui [TEMPLATE my.template] [MAKE] [LOCALE]
#                     [AUTHOR name...] [EMAIL address] [OPTIONS --asl --icon ...])
#   add_executable(demo ${DEMO_SOURCES})
#
# The scan (gleanor) and the generation (morphane) run as custom commands with dependency
# files, so that a changed .gui reruns both, a changed template reruns only the generation,
# and a build with nothing changed runs neither.

get_filename_component(_formloom_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

if(NOT TARGET Formloom::gleanor)
  add_executable(Formloom::gleanor IMPORTED)
  set_target_properties(Formloom::gleanor PROPERTIES
    IMPORTED_LOCATION "${_formloom_prefix}/bin/gleanor")
endif()
if(NOT TARGET Formloom::morphane)
  add_executable(Formloom::morphane IMPORTED)
  set_target_properties(Formloom::morphane PROPERTIES
    IMPORTED_LOCATION "${_formloom_prefix}/bin/morphane")
endif()

# The template formloom_generate() uses when none is given; a project may set its own first.
if(NOT DEFINED FORMLOOM_DEFAULT_TEMPLATE)
  set(FORMLOOM_DEFAULT_TEMPLATE "${_formloom_prefix}/share/formloom/dravik/Formloom/GenC.template")
endif()

# formloom_generate(<out-var> GUI <file.gui> [TEMPLATE <file>] [MAKE] [LOCALE] [AUTHOR ...]
#                   [EMAIL <text>] [PROJECT_VERSION <text>] [OPTIONS <gleanor options>...])
#
# Writes, in the current binary directory, one description per window of the GUI (NAME.ini,
# NAMEWindow0.ini, ...) and from each a C program (NAME.c ...), with MAKE its make file
# (.smake) and with LOCALE its catalog description (.cd). <out-var> gets the C sources;
# <out-var>_OUTPUTS every file written, descriptions included.
#
# Which descriptions a GUI makes depends on its window names, so they are asked of gleanor
# when CMake configures, and a changed .gui configures again before it is scanned.
function(formloom_generate out_var)
  cmake_parse_arguments(PARSE_ARGV 1 FG "MAKE;LOCALE" "GUI;TEMPLATE;EMAIL;PROJECT_VERSION"
                        "AUTHOR;OPTIONS")
  if(FG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "formloom_generate: unknown arguments: ${FG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT FG_GUI)
    message(FATAL_ERROR "formloom_generate: GUI <file.gui> is required")
  endif()
  get_filename_component(gui "${FG_GUI}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${gui}")
    message(FATAL_ERROR "formloom_generate: ${gui} does not exist")
  endif()
  if(FG_TEMPLATE)
    get_filename_component(template "${FG_TEMPLATE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  else()
    set(template "${FORMLOOM_DEFAULT_TEMPLATE}")
  endif()

  set(scan_options --batch)
  if(FG_AUTHOR)
    list(JOIN FG_AUTHOR " " author)
    list(APPEND scan_options --author "${author}")
  endif()
  if(DEFINED FG_EMAIL)
    list(APPEND scan_options --email "${FG_EMAIL}")
  endif()
  if(DEFINED FG_PROJECT_VERSION)
    list(APPEND scan_options --project-version "${FG_PROJECT_VERSION}")
  endif()
  list(APPEND scan_options ${FG_OPTIONS})
  set(generate_options)
  if(FG_MAKE)
    list(APPEND generate_options --make)
  endif()
  if(FG_LOCALE)
    list(APPEND generate_options --locale)
  endif()

  # Both programs run in the binary directory with names relative to it, so the descriptions
  # and the programs made from them name each other the same wherever the tree is built.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}")
  get_filename_component(name "${gui}" NAME_WE)
  set(ini "${name}.ini")

  get_target_property(gleanor Formloom::gleanor IMPORTED_LOCATION)
  execute_process(COMMAND "${gleanor}" ${scan_options} --list-outputs "${gui}" "${ini}"
                  WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "formloom_generate: gleanor --list-outputs ${gui} failed (${status}):\n${errors}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${gui}")
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE ";" "\\;" listed "${listed}")
  string(REPLACE "\n" ";" descriptions "${listed}")

  set(scan_outputs)
  foreach(d IN LISTS descriptions)
    list(APPEND scan_outputs "${dir}/${d}")
  endforeach()
  add_custom_command(
    OUTPUT ${scan_outputs}
    COMMAND Formloom::gleanor ${scan_options} -MD -MF "${ini}.d" "${gui}" "${ini}"
    DEPENDS "${gui}" Formloom::gleanor
    DEPFILE "${dir}/${ini}.d"
    WORKING_DIRECTORY "${dir}"
    COMMENT "Scanning ${FG_GUI}"
    VERBATIM)

  set(sources)
  set(outputs ${scan_outputs})
  foreach(d IN LISTS descriptions)
    # The program is named by the description's ProjectFileName, which gleanor sets to the
    # description's own name: the same name with ".c".
    string(REGEX REPLACE "\\.[^./]*$" "" base "${d}")
    set(made "${dir}/${base}.c")
    if(FG_MAKE)
      list(APPEND made "${dir}/${base}.smake")
    endif()
    if(FG_LOCALE)
      list(APPEND made "${dir}/${base}.cd")
    endif()
    add_custom_command(
      OUTPUT ${made}
      COMMAND Formloom::morphane --generate "${d}" --template "${template}" ${generate_options}
              -MD -MF "${base}.c.d"
      DEPENDS "${dir}/${d}" "${template}" Formloom::morphane
      DEPFILE "${dir}/${base}.c.d"
      WORKING_DIRECTORY "${dir}"
      COMMENT "Generating ${base}.c from ${d}"
      VERBATIM)
    list(APPEND sources "${dir}/${base}.c")
    list(APPEND outputs ${made})
  endforeach()

  set(${out_var} ${sources} PARENT_SCOPE)
  set(${out_var}_OUTPUTS ${outputs} PARENT_SCOPE)
endfunction()
