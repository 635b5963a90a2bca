k 3 { a b c
 d e f }
name : •\
table { }
