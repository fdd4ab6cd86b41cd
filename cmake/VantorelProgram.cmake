# vantorel_add_program(NAME): one program of the suite, laid out as
#   NAME/logic/*.cpp    its logic in plain C++ (library NAME_logic, no Qt)
#   NAME/windows/*.cpp  its windows as thin Qt classes (library NAME_windows)
#   NAME/main.cpp       the program, built as build/bin/NAME
function(vantorel_add_program name)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB logic_sources CONFIGURE_DEPENDS ${dir}/logic/*.cpp)
  add_library(${name}_logic STATIC ${logic_sources})
  target_include_directories(${name}_logic PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_logic PUBLIC common platform)

  file(GLOB window_sources CONFIGURE_DEPENDS ${dir}/windows/*.cpp ${dir}/windows/*.h)
  add_library(${name}_windows STATIC ${window_sources})
  target_link_libraries(${name}_windows PUBLIC ${name}_logic platform_ui)

  add_executable(${name} ${dir}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_windows)
endfunction()
