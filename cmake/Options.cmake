# Warnings and sanitizers shared by every target of ours.
add_library(cq_options INTERFACE)
target_compile_options(cq_options INTERFACE -Wall -Wextra)
if(CQ_WARNINGS_AS_ERRORS)
  target_compile_options(cq_options INTERFACE -Werror)
endif()
if(CQ_SANITIZE)
  target_compile_options(cq_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(cq_options INTERFACE -fsanitize=address,undefined)
endif()
