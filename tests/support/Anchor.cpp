namespace nh::test { int anchor = 0; }
