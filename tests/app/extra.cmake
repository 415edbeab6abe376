# The diagnostics test signs on to a kelm-sim server in-process.
target_link_libraries(${target} PRIVATE kelm_sim)
