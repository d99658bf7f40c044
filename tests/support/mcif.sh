# Sourced by the shell tests of dbm import: a small mCIF file.

# One iron atom with a moment, in a cell of its own; $1 is the formula, $2
# the author.
mcif() {
    cat <<EOF
data_x
_chemical_formula_sum '$1'
loop_
_citation_author_name
'$2'
_parent_space_group.name_H-M_alt 'P 1'
_cell_length_a 4
_cell_length_b 5
_cell_length_c 6
_cell_angle_alpha 90
_cell_angle_beta 90
_cell_angle_gamma 90
loop_
_space_group_symop_magn_operation.id
_space_group_symop_magn_operation.xyz
1 x,y,z,+1
loop_
_atom_site_label
_atom_site_type_symbol
_atom_site_fract_x
_atom_site_fract_y
_atom_site_fract_z
Fe1 Fe 0.1 0.2 0.3
loop_
_atom_site_moment.label
_atom_site_moment.crystalaxis_x
_atom_site_moment.crystalaxis_y
_atom_site_moment.crystalaxis_z
Fe1 0 0 2
EOF
}
