# The layers of the tree, lowest first: the one place they are listed.
#
# A folder may use (link, include) only folders listed before it. The engine's
# facilities sit between reflect (the registry and the field codecs they describe
# their types with) and content (scene files, built from those descriptions);
# "engine" is the engine as a whole (its type registration, nh_engine), then the
# game, then the executable.
set(NH_LAYERS
  engine/math
  engine/core
  engine/reactive
  engine/reflect
  engine/routines
  engine/tween
  engine/store
  engine/app
  engine/ads
  engine/input
  engine/render
  engine/ui
  engine/audio
  engine/physics
  engine/nav
  engine/bt
  engine/bt/scene
  engine/content
  engine/window
  engine
  game
  app)

# The layer of a path relative to the source root ("engine/ui/Button.h"), or -1
# for folders outside the layers (tests, bench, fuzz). The longest listed prefix wins.
function(nh_layer_of path out)
  set(best -1)
  set(best_len 0)
  set(i 0)
  foreach(layer ${NH_LAYERS})
    string(LENGTH "${layer}" len)
    string(FIND "${path}/" "${layer}/" pos)
    if(pos EQUAL 0 AND len GREATER best_len)
      set(best ${i})
      set(best_len ${len})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# Fails the configure when a module of the tree links a module of a higher layer.
# Each module records its folder in the NH_FOLDER property (nh_module does).
function(nh_check_link_layers)
  get_property(mods GLOBAL PROPERTY NH_LAYERED_TARGETS)
  foreach(mod ${mods})
    get_target_property(folder ${mod} NH_FOLDER)
    nh_layer_of("${folder}" mine)
    get_target_property(deps ${mod} LINK_LIBRARIES)
    foreach(dep ${deps})
      if(TARGET "${dep}")
        get_target_property(dep_folder ${dep} NH_FOLDER)
        if(dep_folder)
          nh_layer_of("${dep_folder}" theirs)
          if(theirs GREATER mine)
            message(FATAL_ERROR "${mod} (${folder}) links ${dep} (${dep_folder}), a higher layer (cmake/Layers.cmake)")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()
