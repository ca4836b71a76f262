# cmake -DREADME=<readme.txt> -DOUTPUT=<file.c> -P ReadmeExample.cmake
# Copies the example plug-in out of the guide: the lines between its two
# marker lines, byte for byte.
file(READ "${README}" text)
set(begin "\n-----8<----- greedy.c -----8<-----\n")
set(end "\n-----8<----- end of greedy.c -----8<-----\n")
string(FIND "${text}" "${begin}" first)
string(FIND "${text}" "${end}" last)
if(first EQUAL -1 OR last EQUAL -1 OR NOT last GREATER first)
  message(FATAL_ERROR "${README}: the example's markers are missing")
endif()
string(LENGTH "${begin}" skip)
math(EXPR first "${first} + ${skip}")
math(EXPR length "${last} + 1 - ${first}")
string(SUBSTRING "${text}" ${first} ${length} example)
file(WRITE "${OUTPUT}" "${example}")
