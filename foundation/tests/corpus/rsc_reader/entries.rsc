k : word
name : ( a "b c" 0x1f )
table 2 {
 x ( y z )
 -1.5 "q\"t"
}
