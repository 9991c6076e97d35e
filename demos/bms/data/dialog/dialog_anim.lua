-- How each character enters, leaves and slides over, by default and per scene.
DialogAnim = {
	{ Name = "tamsin", Enter = "tamsin_in", Leave = "tamsin_out", Slide = "tamsin_slide" },
	{ Name = "bramble", Enter = "bramble_hop_in", Leave = "bramble_hop_out", Slide = "bramble_slide" },
	{ Name = "bramble", Scene = "toad_alone", Enter = "bramble_drop_in", Leave = "bramble_hop_out" },
}
