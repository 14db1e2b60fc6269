#!/usr/bin/env python3
# Writes the seed scene with every registered component (corpus/shipped/every_component.yaml):
#   nighthouse check --components > types.json
#   fuzz/every_component_seed.py types.json Collider > fuzz/corpus/shipped/every_component.yaml
# Names after the file are left out (abstract types).
import json,sys
types=[json.loads(l) for l in open(sys.argv[1]) if l.strip()]
skip=set(sys.argv[2:])
comps=[t for t in types if t.get('kind')=='component' and t['name'] not in skip]
args={'int':'1','float':'0.5','bool':'true','string':'x','object':'Fire'}
print("# Every registered component on an object of its own, with its defaults; the")
print("# button fires every operation, with a plain argument where it takes one.")
print("name: every_component")
print("objects:")
calls=[]
for t in comps:
    n=t['name']
    print(f"  - name: O_{n}\n    components: [{n}]")
    for op in t['operations']:
        a=op.get('arg','none')
        if a=='none': calls.append(f'"O_{n}#{n}.{op["name"]}"')
        else: calls.append(f'{{target: O_{n}, component: {n}, method: {op["name"]}, arg: {args.get(a,"1")}}}')
print("  - name: Fire\n    components:\n      - Button:\n          onClick:")
for c in calls: print("            - "+c)
